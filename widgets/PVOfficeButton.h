#pragma once

// The gradient panel every coloured surface and button of the windows is made of. It paints a
// flat or gradient background in the colour pair of its state, a one-line caption with a
// one-pixel shadow and an optional one-pixel frame; children are drawn over it. It becomes a
// button only through clicked(); it has no pressed look and takes the focus only when a window
// makes it keyboard-activatable.

#include "widgets/TColor.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QEnterEvent;

// Background of a panel. The image and in/out effects are kept but paint no background.
enum TDirection : quint8 {
    bdFlat,
    bdStretchImage,
    bdTileImage,
    bdUp,
    bdDown,
    bdLeft,
    bdRight,
    bdHorzIn,
    bdHorzOut,
    bdVertIn,
    bdVertOut
};

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };

// What a panel is to assistive technology. Automatic: a push button while clicked() has a
// receiver, else a plain grouping. GroupEntry (a navigation entry) and PageTab (a view tab) are
// members of a group in which Active marks the chosen panel: the entry reports it as checked,
// the tab as selected.
enum class TPVAccessibleKind : quint8 { Automatic, GroupEntry, PageTab };

// Which colour pair a paint uses; the first that applies wins in this order.
enum class TPVOfficeState { Disabled, Active, MouseOver, Standard };

TPVOfficeState pvOfficeState(bool enabled, bool active, bool mouseInside, bool mouseOverEffect);

// Top-left corner of a caption of size text on a panel of size panel, in panel pixels. No
// margins; the halvings truncate toward zero, so a centred caption wider than the panel starts
// at a negative x.
QPoint captionPosition(TAlignment alignment, QSize panel, QSize text);

class TPVOfficeButton : public QWidget {
    Q_OBJECT

public:
    // A new panel is 75 × 25 pixels, flat, centred, without frame or mouse-over look, black in
    // every colour but the standard frame colour 255,209,87.
    explicit TPVOfficeButton(QWidget *parent = nullptr);

    // Every setter stores the value and repaints at once, changed or not.
    TAlignment Alignment() const { return mAlignment; }
    void setAlignment(TAlignment alignment);
    bool Active() const { return mActive; }
    void setActive(bool active);
    bool ShowBorderColor() const { return mShowBorderColor; }
    void setShowBorderColor(bool show);
    bool MouseOverEffect() const { return mMouseOverEffect; }
    void setMouseOverEffect(bool on);
    TDirection BackGroundEffect() const { return mBackGroundEffect; }
    void setBackGroundEffect(TDirection effect);

    // Only ColorStdBorder is painted, in every state; the other three are kept with their sets.
    TColor ActiveColorBorder() const { return mActiveColorBorder; }
    void setActiveColorBorder(TColor color);
    TColor ColorStdBorder() const { return mColorStdBorder; }
    void setColorStdBorder(TColor color);
    TColor ColorMoBorder() const { return mColorMoBorder; }
    void setColorMoBorder(TColor color);
    TColor ColorDisBorder() const { return mColorDisBorder; }
    void setColorDisBorder(TColor color);

    TColor ActiveColorStart() const { return mActiveColorStart; }
    void setActiveColorStart(TColor color);
    TColor ColorStdStart() const { return mColorStdStart; }
    void setColorStdStart(TColor color);
    TColor ColorMoStart() const { return mColorMoStart; }
    void setColorMoStart(TColor color);
    TColor ColorDisStart() const { return mColorDisStart; }
    void setColorDisStart(TColor color);

    TColor ActiveColorEnd() const { return mActiveColorEnd; }
    void setActiveColorEnd(TColor color);
    TColor ColorStdEnd() const { return mColorStdEnd; }
    void setColorStdEnd(TColor color);
    TColor ColorMoEnd() const { return mColorMoEnd; }
    void setColorMoEnd(TColor color);
    TColor ColorDisEnd() const { return mColorDisEnd; }
    void setColorDisEnd(TColor color);

    TColor TextShadowColor() const { return mTextShadowColor; }
    void setTextShadowColor(TColor color);

    QString Caption() const { return mCaption; }
    void setCaption(const QString &caption);

    // The caption colour. It is the palette's WindowText, so labels on the panel take it too;
    // until set it comes from the parent like the font.
    TColor FontColor() const { return mFontColor; }
    void setFontColor(TColor color);

    // True while the pointer is on the panel's own surface and the mouse-over look may show.
    bool MouseInside() const { return mMouseInside; }

    // Whether clicked() has a receiver, which makes the panel a button.
    bool hasClickHandler() const;

    // Off for a new panel, which never takes the focus. On: the Tab key reaches the panel (a
    // mouse click still leaves the focus where it is), a dotted frame shows the focus, and
    // Space, Return or Enter click it.
    bool keyboardActivatable() const { return mKeyboardActivatable; }
    void setKeyboardActivatable(bool on);

    TPVAccessibleKind accessibleKind() const { return mAccessibleKind; }
    void setAccessibleKind(TPVAccessibleKind kind);

public slots:
    // Raises clicked() as a mouse click would; nothing while the panel is disabled.
    void click();

signals:
    void clicked();
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool followsMouse() const;
    bool ownSurfaceAt(QPoint pos) const;
    bool nestedPanelUnderMouse() const;
    void nestedPanelEntered();
    void nestedPanelLeft();
    QList<TPVOfficeButton *> enclosingPanels() const;

    TDirection mBackGroundEffect = bdFlat;
    TAlignment mAlignment = taCenter;
    bool mMouseOverEffect = false;
    bool mMouseInside = false;
    bool mShowBorderColor = false;
    bool mActive = false;
    bool mClickPending = false;
    bool mKeyboardActivatable = false;
    TPVAccessibleKind mAccessibleKind = TPVAccessibleKind::Automatic;

    TColor mActiveColorBorder = 0;
    TColor mActiveColorStart = 0;
    TColor mActiveColorEnd = 0;
    TColor mColorStdBorder = colorFromRgb(255, 209, 87);
    TColor mColorStdStart = 0;
    TColor mColorStdEnd = 0;
    TColor mColorMoBorder = 0;
    TColor mColorMoStart = 0;
    TColor mColorMoEnd = 0;
    TColor mColorDisBorder = 0;
    TColor mColorDisStart = 0;
    TColor mColorDisEnd = 0;
    TColor mTextShadowColor = 0;
    TColor mFontColor = clWindowText;

    QString mCaption;
};

#pragma once

// The data grid every table of records is shown in: the rows of a TDataSetModel with a gradient
// title row and word-wrapped titles, data rows coloured by their place on the screen, the
// current row marked by black lines, boolean fields as check boxes and the mouse wheel moving
// the dataset's current record. The grid's current row and the dataset's cursor follow each
// other. Editing starts with F2 or a double-click; a cell edit is written and its row saved
// when the cell is left (a failed save is told in the error box). Data-layer exceptions raised
// by the grid's other actions (check-box toggles, record moves, deletion) are not caught; they
// leave the grid as it was before the action.

#include "widgets/PVOfficeButton.h"
#include "widgets/TColor.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <optional>

class QFontMetrics;
class TDataSet;
class TDataSetModel;
class TField;

// The colours a new grid starts with; the program's windows keep them.
namespace PVDBGridColors {
constexpr TColor RowColor1 = colorFromRgb(254, 254, 254);
constexpr TColor RowColor2 = colorFromRgb(221, 221, 221);
constexpr TColor FontColor = colorFromRgb(0, 0, 0);
constexpr TColor ColorStdStart = colorFromRgb(191, 191, 191);
constexpr TColor ColorStdEnd = colorFromRgb(254, 254, 254);
constexpr TColor ActiveColorStart = colorFromRgb(255, 128, 0);
constexpr TColor ActiveColorEnd = colorFromRgb(254, 254, 254);
constexpr TColor ColorDisStart = colorFromRgb(0, 0, 0);
constexpr TColor ColorDisEnd = colorFromRgb(0, 0, 0);
constexpr TColor ColorStdBorder = colorFromRgb(0, 0, 0);
} // namespace PVDBGridColors

enum TDBGridOption : quint16 {
    dgEditing = 0x001,             // in-place editing
    dgTitles = 0x002,              // title row
    dgColumnResize = 0x004,        // columns can be resized and moved
    dgColLines = 0x008,            // grid lines; either of the two shows all of them
    dgRowLines = 0x010,            //
    dgTabs = 0x020,                // the tab key moves between cells
    dgRowSelect = 0x040,           // whole-row selection
    dgAlwaysShowSelection = 0x080, // highlight the selection without the focus
    dgConfirmDelete = 0x100,       // Ctrl+Delete asks first
    dgCancelOnExit = 0x200         // an untouched new row is dropped when the focus leaves
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

// One column of the grid. An empty Title shows the field name; Width is the cell width in
// pixels without the grid line, below 0 for the width the field suggests; Alignment 0 takes
// the field's alignment.
struct TPVDBGridColumn {
    QString FieldName;
    QString Title;
    int Width = -1;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    Qt::Alignment Alignment = {};
};

// The painting state of a cell, as the drawColumnCell signal reports it.
enum TGridDrawStateFlag : quint8 { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// Cuts a title into lines no wider than maxWidth as measured: the text breaks after space and
// , . < > : ; - * / + " ' $ # ( ) =; a line that overflows is closed (stripped of control
// characters and spaces at both ends) and the piece starts the next one. The last line is kept
// as it is and a piece wider than maxWidth is not split.
QStringList wrapTitle(const QString &caption, int maxWidth,
                      const std::function<int(const QString &)> &measure);
QStringList wrapTitle(const QString &caption, int maxWidth, const QFontMetrics &metrics);

// x of a text line textWidth pixels wide in cell: 2 pixels in from the left, 3 in from the
// right, or centred (both halvings truncated). Only the horizontal flags of alignment count.
int alignedTextX(Qt::Alignment alignment, const QRect &cell, int textWidth);

// y of the top of title line k, lines being lineHeight pixels high.
int titleLineY(const QRect &cell, int line, int lineHeight);

// Background of a data row shown on screen row screenRow (0 at the top of the grid).
TColor rowColor(int screenRow, TColor color1, TColor color2);

// The check box of a boolean cell: the largest square inside cell inset by 2, centred.
QRect checkBoxRect(const QRect &cell);

// Records one wheel message moves the current record by (negative: towards the first record).
// delta > 0 is the wheel turned away from the user.
int wheelRecordMove(int delta, bool wheelLinesMode, int desktopLines, int wheelLinesMany);

// The colour pair of a title cell: disabled, else the active pair for the active column, else
// the standard pair.
struct TTitleColorPair {
    TColor start;
    TColor end;
};
TTitleColorPair titleColorPair(bool enabled, bool activeColumn, TTitleColorPair standard,
                               TTitleColorPair active, TTitleColorPair disabled);

class TPVDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TPVDBGrid(QWidget *parent = nullptr);
    ~TPVDBGrid() override;

    // The model is not owned. Without columns set, the grid shows one column per field.
    TDataSetModel *DataSource() const { return mDataSource; }
    void setDataSource(TDataSetModel *dataSource);

    // Columns by visible position (0 at the left); moving a column moves its settings along.
    // columnWidth/setColumnWidth hide QTableView's, which count sections with their grid line.
    QList<TPVDBGridColumn> Columns() const;
    void setColumns(const QList<TPVDBGridColumn> &columns);
    int columnCount() const;
    QString columnField(int pos) const;
    void setColumnField(int pos, const QString &fieldName);
    QString columnTitle(int pos) const; // the shown text: the field name when none is set
    void setColumnTitle(int pos, const QString &title);
    int columnWidth(int pos) const; // cell width in pixels, without the grid line
    void setColumnWidth(int pos, int width);
    Qt::Alignment columnTitleAlignment(int pos) const;
    void setColumnTitleAlignment(int pos, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int pos) const; // the field's unless set
    void setColumnAlignment(int pos, Qt::Alignment alignment);
    // A click on a title raises titleClicked; off, a press on a title only moves or sizes.
    void setTitlesClickable(bool clickable);
    // Marks the title of the column at pos with the order of the rows, ▲ ascending and
    // ▼ descending, after the caption; the mark moves with its column. -1: no mark.
    void setSortIndicator(int pos, Qt::SortOrder order);
    int sortIndicatorColumn() const; // the position of the marked column, -1 for none

    // New grid: editing, titles, column sizing, lines, tabs, confirm delete, cancel on exit.
    TDBGridOptions Options() const { return mOptions; }
    void setOptions(TDBGridOptions options);
    // A read-only grid neither edits, toggles check boxes nor deletes.
    bool ReadOnly() const { return mReadOnly; }
    void setReadOnly(bool readOnly);
    bool DefaultDrawing() const { return mDefaultDrawing; }
    void setDefaultDrawing(bool on);
    // Unset, the title font is the grid's font. Its colour is a colour value of its own.
    QFont TitleFont() const;
    void setTitleFont(const QFont &font);
    TColor TitleFontColor() const { return mTitleFontColor; }
    void setTitleFontColor(TColor color);

    // Pixels, the title row's cell height without the grid line under it.
    int TitleHeight() const { return mTitleHeight; }
    void setTitleHeight(int height);
    bool RowColors() const { return mRowColors; }
    void setRowColors(bool on);
    TColor RowColor1() const { return mRowColor1; }
    void setRowColor1(TColor color);
    TColor RowColor2() const { return mRowColor2; }
    void setRowColor2(TColor color);
    TColor FontColor() const { return mFontColor; }
    void setFontColor(TColor color);
    // Visible position of the column whose title takes the active pair; -1 for none.
    int ActiveColumn() const { return mActiveColumn; }
    void setActiveColumn(int column);
    bool ShowBorderColor() const { return mShowBorderColor; }
    void setShowBorderColor(bool show);
    TColor ColorStdBorder() const { return mColorStdBorder; }
    void setColorStdBorder(TColor color);
    TColor ColorStdStart() const { return mColorStdStart; }
    void setColorStdStart(TColor color);
    TColor ColorStdEnd() const { return mColorStdEnd; }
    void setColorStdEnd(TColor color);
    TColor ActiveColorStart() const { return mActiveColorStart; }
    void setActiveColorStart(TColor color);
    TColor ActiveColorEnd() const { return mActiveColorEnd; }
    void setActiveColorEnd(TColor color);
    TColor ColorDisStart() const { return mColorDisStart; }
    void setColorDisStart(TColor color);
    TColor ColorDisEnd() const { return mColorDisEnd; }
    void setColorDisEnd(TColor color);
    // true: the wheel moves by QApplication::wheelScrollLines(), false: by WheelLinesMany.
    bool WheelLinesMode() const { return mWheelLinesMode; }
    void setWheelLinesMode(bool desktop);
    int WheelLinesMany() const { return mWheelLinesMany; }
    void setWheelLinesMany(int records);

    // Kept for the windows that set them, as on the panels; no painting reads them.
    TDirection BackGroundEffect() const { return mBackGroundEffect; }
    void setBackGroundEffect(TDirection effect) { mBackGroundEffect = effect; }
    bool Active() const { return mActive; }
    void setActive(bool active) { mActive = active; }
    bool MouseOverEffect() const { return mMouseOverEffect; }
    void setMouseOverEffect(bool on) { mMouseOverEffect = on; }
    TColor ColorMoStart() const { return mColorMoStart; }
    void setColorMoStart(TColor color) { mColorMoStart = color; }
    TColor ColorMoEnd() const { return mColorMoEnd; }
    void setColorMoEnd(TColor color) { mColorMoEnd = color; }
    TColor ColorMoBorder() const { return mColorMoBorder; }
    void setColorMoBorder(TColor color) { mColorMoBorder = color; }
    TColor ActiveColorBorder() const { return mActiveColorBorder; }
    void setActiveColorBorder(TColor color) { mActiveColorBorder = color; }
    TColor ColorDisBorder() const { return mColorDisBorder; }
    void setColorDisBorder(TColor color) { mColorDisBorder = color; }
    TColor TextShadowColor() const { return mTextShadowColor; }
    void setTextShadowColor(TColor color) { mTextShadowColor = color; }

    // The text the confirmation of Ctrl+Delete asks.
    static QString deleteQuestion();
    // Asked first on Ctrl+Delete: true when it dealt with the current row itself, false for
    // the grid's own question and delete.
    std::function<bool()> deleteRequested;
    // Ctrl+Delete's deletion of the current row, for a window's own command: deleteRequested,
    // then the confirmation (dgConfirmDelete), then the delete.
    void deleteCurrent();

    // Asked with the text typed into a cell at visible position pos before it is written: why
    // the cell cannot take it, empty when it can. A refused text is told in the error box and
    // the cell opens again with it; nothing is written.
    std::function<QString(int pos, const QString &text)> editProblem;
    // Runs before a cell edit's row is saved; what it throws refuses the save, told as its
    // failure.
    std::function<void()> aboutToPost;
    // Writes what is being typed into a cell and saves a changed row (a window that closes
    // calls it). False when editProblem refused the text or the save failed; both were told.
    bool commitEdit();

signals:
    // Raised before the grid handles a press or release, on the data area or the title row;
    // pos is in grid coordinates.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // A title was clicked (setTitlesClickable), pos its visible position.
    void titleClicked(int pos);
    // The current column changed; positions are visible positions.
    void columnExited(int pos);
    void columnEntered(int pos);
    // Raised while a data cell paints, after the default drawing; in a selected cell the
    // painter's font is already bold.
    void drawColumnCell(QPainter *painter, const QRect &cell, int pos, TGridDrawState state);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

public:
    void keyboardSearch(const QString &search) override;

private:
    class Model;
    class Delegate;
    class Header;
    // Its check-box toggle runs the grid's own.
    friend class TPVDBGridAccessible;

    TDataSet *dataSet() const;
    bool hasOpenDataSet() const;
    int logicalColumn(int pos) const;
    int visualColumn(int logical) const;
    TField *fieldOfColumn(int logical) const;
    bool isBooleanColumn(int logical) const;
    bool cellSelected(const QModelIndex &index) const;
    int gridLineWidth() const;
    int defaultWidth(const TPVDBGridColumn &column) const;
    void applyColumnWidths();
    void applyOptions();
    void updateRowHeight();
    void followDataSet();
    void toggleCurrent();
    void repaintRows();
    // Saves the row a cell edit changed; false when the save failed, which was told.
    bool postEdited();
    void refuseEdit(const QModelIndex &index, const QString &text, const QString &problem);
    void tellRefusedEdit();

    void paintTitleCell(QPainter &painter, const QRect &section, int logical) const;
    void paintDataCell(QPainter &painter, const QRect &cell, const QModelIndex &index);
    void paintSelectionLines(QPainter &painter) const;

    TDataSetModel *mDataSource = nullptr;
    Model *mModel = nullptr;
    Header *mHeader = nullptr;
    QList<TPVDBGridColumn> mColumns; // in the header's logical order
    bool mDefaultColumns = true;
    bool mFollowingDataSet = false; // the grid moves after the dataset, not the other way
    bool mApplyingWidths = false;
    QModelIndex mPressedIndex;
    struct RefusedEdit {
        QPersistentModelIndex index;
        QString text;
        QString problem;
    };
    std::optional<RefusedEdit> mRefusedEdit; // to be told, then opened again
    bool mTellingRefusal = false;

    TDBGridOptions mOptions = dgEditing | dgTitles | dgColumnResize | dgColLines | dgRowLines |
                              dgTabs | dgConfirmDelete | dgCancelOnExit;
    bool mReadOnly = false;
    bool mDefaultDrawing = true;
    std::optional<QFont> mTitleFont;
    TColor mTitleFontColor = clWindowText;

    int mActiveColumn = -1;
    bool mShowBorderColor = false;
    TColor mActiveColorBorder = 0;
    TColor mActiveColorStart = PVDBGridColors::ActiveColorStart;
    TColor mActiveColorEnd = PVDBGridColors::ActiveColorEnd;
    TColor mColorStdBorder = PVDBGridColors::ColorStdBorder;
    TColor mColorStdStart = PVDBGridColors::ColorStdStart;
    TColor mColorStdEnd = PVDBGridColors::ColorStdEnd;
    TColor mColorMoBorder = 0;
    TColor mColorMoStart = 0;
    TColor mColorMoEnd = 0;
    TColor mColorDisBorder = 0;
    TColor mColorDisStart = PVDBGridColors::ColorDisStart;
    TColor mColorDisEnd = PVDBGridColors::ColorDisEnd;
    TColor mTextShadowColor = 0;
    TDirection mBackGroundEffect = bdFlat;
    bool mActive = false;
    bool mMouseOverEffect = false;
    bool mWheelLinesMode = true;
    int mWheelLinesMany = 1;
    // The options given back when the current column stops being a check-box column.
    std::optional<TDBGridOptions> mRememberedOptions;
    bool mRowColors = true;
    TColor mRowColor1 = PVDBGridColors::RowColor1;
    TColor mRowColor2 = PVDBGridColors::RowColor2;
    TColor mFontColor = PVDBGridColors::FontColor;
    int mTitleHeight = 17;
};

// The look every grid of the program shares: Arial 11 pixels, titles bold in the window-text
// colour, and the initial colours.
void applyPVDBGridScheme(TPVDBGrid &grid);

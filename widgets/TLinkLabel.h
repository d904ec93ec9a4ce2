#pragma once

#include <QLabel>

// A text that acts as a link: hand-pointer cursor, clicked() on a left click. The Tab key
// reaches it (a mouse click leaves the focus where it is), a dotted frame shows the focus, and
// Space, Return or Enter click it. Assistive technology sees a link named by its text whose
// press action clicks it.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    TLinkLabel(const QString &text, QWidget *parent = nullptr);

public slots:
    // Raises clicked() as a mouse click would; nothing while the link is disabled.
    void click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include <QLabel>

// A text that acts as a link: hand-pointer cursor, clicked() on a left click.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    TLinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

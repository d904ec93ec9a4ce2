#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QUrl;
class TLinkLabel;
class TPVOfficeButton;

// The info window: borderless, on top, centred on the main window the first time it is shown
// and where it was left afterwards. The main window refuses input until "X" closes it.
class TInfoForm : public QWidget {
    Q_OBJECT

public:
    // mainWindow becomes the parent widget; the info window must be destroyed before it.
    // openUrl opens the home page and the mail address; false when no program took it.
    TInfoForm(QWidget *mainWindow, std::function<bool(const QUrl &url)> openUrl);

    // Shows the window above the main window.
    void showOver();

    TPVOfficeButton *PVOfficeButton1; // background
    TPVOfficeButton *PVOfficeButton9; // title bar
    TPVOfficeButton *PVOfficeButton3; // "X"
    QLabel *Image1;
    QLabel *Label6;
    QLabel *Label1;
    TLinkLabel *Label2; // home page
    TLinkLabel *Label3; // mail

    void PVOfficeButton3Click();
    void Label2Click();
    void Label3Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *mMainWindow;
    std::function<bool(const QUrl &url)> mOpenUrl;
    bool mPlaced = false;
};

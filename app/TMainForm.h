#pragma once

#include <QMainWindow>

// The main window. Its pages, menu and settings are filled in as the program grows.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
};

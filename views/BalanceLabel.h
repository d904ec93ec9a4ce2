#pragma once

#include <QString>

#include <optional>

class QLabel;
class TDM;
class TPVOfficeButton;

// Puts the balance of the working-time account ("Saldo: +05:30") at the right end of a sum bar,
// kept up to date from the data module; empty while no account is kept.
QLabel *addBalanceLabel(TPVOfficeButton &sumBar, TDM &dm);
// "Saldo: +05:30"; empty without a balance.
QString balanceCaption(std::optional<double> balance);

/*
 * Puts a right-aligned label into a sum bar and ties it to two signals of the data module: one
 * brings a new balance to show, the other says that none could be read.
 */
#include "views/BalanceLabel.h"

#include "rules/AccountBalance.h"
#include "store/TDM.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/StatusText.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

QLabel *addBalanceLabel(TPVOfficeButton &sumBar, TDM &dm) {
    auto *layout = new QHBoxLayout(&sumBar);
    layout->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(&sumBar);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setObjectName(u"BalanceLabel"_s);
    label->hide();
    layout->addStretch(1);
    layout->addWidget(label);
    // With label as the context, the connection ends when the label is destroyed, so the captured
    // pointer cannot dangle.
    QObject::connect(&dm, &TDM::balanceChanged, label, [label](std::optional<double> balance) {
        showStatusText(*label, balanceCaption(balance));
    });
    QObject::connect(&dm, &TDM::balanceUnreadable, label,
                     [label] { showStatusText(*label, u"Saldo: nicht lesbar"_s); });
    return label;
}

QString balanceCaption(std::optional<double> balance) {
    return balance ? u"Saldo: "_s + BalanceText(*balance) : QString();
}

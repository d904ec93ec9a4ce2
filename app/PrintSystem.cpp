/*
 * Turns the print spooler's last status into a German message. lastRefusal looks up two CUPS
 * functions at run time and passes their answers to refusalText, which needs no CUPS and works on
 * any status given to it.
 */
#include "app/PrintSystem.h"

#include <QLibrary>

using namespace Qt::StringLiterals;

QString PrintSystem::refusalText(int ippStatus, const QString &cupsText, const QString &printer) {
    // IPP counts statuses below 0x0400 as success, also those with a remark: 0x0001 gives an empty
    // text.
    if (ippStatus < 0x0400)
        return {};
    QString reason;
    switch (ippStatus) {
    case 0x0506: // server-error-not-accepting-jobs
        reason = u"Der Drucker „%1“ nimmt zurzeit keine Aufträge an."_s.arg(printer);
        break;
    case 0x0406: // client-error-not-found
        reason = u"Den Drucker „%1“ gibt es im Drucksystem nicht."_s.arg(printer);
        break;
    case 0x0401: // client-error-forbidden
    case 0x0402: // client-error-not-authenticated
    case 0x0403: // client-error-not-authorized
        reason = u"Das Drucksystem erlaubt den Druck auf „%1“ nicht."_s.arg(printer);
        break;
    case 0x0502: // server-error-service-unavailable
        reason = u"Das Drucksystem ist nicht erreichbar."_s;
        break;
    default:
        reason = u"Das Drucksystem hat den Auftrag für „%1“ abgelehnt."_s.arg(printer);
        break;
    }
    return reason + u" Der Bericht wurde nicht gedruckt."_s +
           (cupsText.isEmpty() ? QString() : u"\n(%1)"_s.arg(cupsText));
}

QString PrintSystem::lastRefusal(const QString &printer) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The library Qt's print support already loaded: the same answers, no link of our own.
    static QLibrary cups(u"cups"_s, 2);
    using LastError = int (*)();
    using LastErrorString = const char *(*)();
    // Looked up on the first call only; null when the library or the function is missing, and then
    // no refusal is ever reported.
    static const auto lastError = reinterpret_cast<LastError>(cups.resolve("cupsLastError"));
    static const auto lastErrorString =
        reinterpret_cast<LastErrorString>(cups.resolve("cupsLastErrorString"));
    if (!lastError)
        return {};
    // The text is optional: without it the message just lacks the part in brackets.
    const char *text = lastErrorString ? lastErrorString() : nullptr;
    return refusalText(lastError(), text ? QString::fromUtf8(text) : QString(), printer);
#else
    Q_UNUSED(printer)
    return {};
#endif
}

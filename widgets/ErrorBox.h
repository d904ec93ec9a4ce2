#pragma once

#include <QString>

#include <exception>
#include <utility>

// The general error box: an error no handler caught is shown with its text, and the program
// goes on.
// Lines of the text in parentheses (the database driver's own words) go behind the box's
// details button.
void showErrorBox(const QString &text);
void showErrorBox(const std::exception_ptr &error);
// A problem found on the way that must not stop what is being done (the daily copy's failure):
// told in the error box that is open or opens next, below its text, so the user reads one
// message; in a box of its own once the event loop runs when no other comes.
void showErrorBoxLater(const QString &text);

namespace ErrorBoxDetail {
// Calls handler with the signal's arguments when it takes them, else without.
template<typename Handler, typename... Args>
auto call(const Handler &handler, int, Args &&...args)
    -> decltype(handler(std::forward<Args>(args)...)) {
    return handler(std::forward<Args>(args)...);
}
template<typename Handler, typename... Args>
auto call(const Handler &handler, long, Args &&...) -> decltype(handler()) {
    return handler();
}
} // namespace ErrorBoxDetail

// Wraps a handler for a signal connection so that its errors reach the general error box
// instead of unwinding through the toolkit. A handler that takes no arguments ignores the
// signal's.
template<typename Handler> auto guarded(Handler handler) {
    return [handler](auto &&...args) {
        try {
            ErrorBoxDetail::call(handler, 0, std::forward<decltype(args)>(args)...);
        } catch (...) {
            showErrorBox(std::current_exception());
        }
    };
}

#pragma once

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// The general error box: an error no handler caught is shown with its text, and the program
// goes on.
void showErrorBox(const QString &text);
void showErrorBox(const std::exception_ptr &error);

// Wraps a handler for a signal connection so that its errors reach the general error box
// instead of unwinding through the toolkit. A handler that takes no arguments ignores the
// signal's.
template<typename Handler> auto guarded(Handler handler) {
    return [handler](auto &&...args) {
        try {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            showErrorBox(std::current_exception());
        }
    };
}

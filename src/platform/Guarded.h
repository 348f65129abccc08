#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Every handler is connected through guarded(): an error thrown by a command ends that command and its
// text goes to the application's error box (Dialogs::error). No exception ever crosses a Qt frame.
void runGuarded(const std::function<void()>& command);

namespace GuardedDetail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<F, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with the longest leading part of args that it accepts (a handler may ignore signal arguments).
template <std::size_t N, typename F, typename Tuple> void callPrefix(F& f, Tuple& args)
{
    if constexpr (invocableWith<F&, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            std::invoke(f, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler cannot take these signal arguments");
        if constexpr (N > 0)
            callPrefix<N - 1>(f, args);
    }
}

} // namespace GuardedDetail

// Wraps a callable for QObject::connect.
template <typename F> auto guarded(F command)
{
    return [command = std::move(command)](auto&&... args) mutable {
        runGuarded([&] {
            auto tuple = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            GuardedDetail::callPrefix<sizeof...(args)>(command, tuple);
        });
    };
}

// Wraps a member handler: connect(button, &QPushButton::clicked, this, guarded(this, &X::onClick)).
template <typename Object, typename Method> auto guarded(Object* object, Method method)
{
    return guarded(std::bind_front(method, object));
}

#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace kelo {

// What a step on content returns: the value it made, or the fault in the content (a line, a row, a
// package) that kept it from being made. Faults of the environment (files, databases) are thrown as
// IoError instead; a step with nothing to return gives std::optional<Fault>.
template <typename T, typename Fault> class Result {
    static_assert(!std::is_same_v<T, Fault>, "a value and a fault must be told apart by type");

public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Fault fault) : m_state(std::in_place_index<1>, std::move(fault)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Fault& fault() const& { return std::get<1>(m_state); }
    Fault&& fault() && { return std::get<1>(std::move(m_state)); }

private:
    std::variant<T, Fault> m_state;
};

} // namespace kelo

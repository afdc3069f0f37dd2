#pragma once
// A type's identity as one address, for the runtime's lookups by type (systems, slots). Comparing
// two std::type_index values may compare their names as strings when they differ; comparing two
// keys is one pointer comparison.
//
//   const TypeKey key = TypeKeyOf<Screen>();
//   if (key == TypeKeyOf<Screen>()) ...
#include <type_traits>

namespace devour {

using TypeKey = const void*;

namespace detail {
template <class T>
struct TypeTag {
    static constexpr char tag = 0;  // only its address matters
};
}  // namespace detail

template <class T>
constexpr TypeKey TypeKeyOf() {
    return &detail::TypeTag<std::remove_cv_t<T>>::tag;  // like typeid, const T is T
}

}  // namespace devour

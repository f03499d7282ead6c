#pragma once
#include <glib-object.h>

#include <memory>

namespace qen {

struct g_object_unref_deleter {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};

/// Owns one GObject reference.
template <class T>
using g_object_ptr = std::unique_ptr<T, g_object_unref_deleter>;

}  // namespace qen

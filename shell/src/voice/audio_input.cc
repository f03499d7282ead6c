/*
 * Turns a sample format into its short name for messages; `other`, like any value without a case
 * of its own, falls to the default and reads "unknown".
 */
#include "voice/audio_input.h"

namespace qen {

std::string sample_format_name(sample_format format) {
  switch (format) {
    case sample_format::i8: return "I8";
    case sample_format::i16: return "I16";
    case sample_format::i32: return "I32";
    case sample_format::i64: return "I64";
    case sample_format::u8: return "U8";
    case sample_format::u16: return "U16";
    case sample_format::u32: return "U32";
    case sample_format::u64: return "U64";
    case sample_format::f32: return "F32";
    case sample_format::f64: return "F64";
    default: return "unknown";
  }
}

}  // namespace qen

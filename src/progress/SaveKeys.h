#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace df {

/// The player-progress keys of the save and the wrapper each is written through, so a tool can
/// set one by name with its own type and checks (`dunefall-sim save --set KEY=VALUE`). The city
/// and purchase keys join this table with the code that owns them.
class SaveKeys {
public:
    enum class Kind {
        Bool,              // KeystoreBoolValue: true/false or 1/0
        Int,               // KeystoreIntValue
        NonNegativeInt,    // KeystoreNonNegativeIntValue: a negative value is refused
        DateTime,          // KeystoreDatetimeValue: Unix seconds
        BoolArrayElement,  // one element of a KeystoreBoolArray
        DictionaryEntry,   // one entry of a KeystoreIntIntDictionary
        DirectInt,         // an integer the owner writes without a wrapper
        DirectText,        // a text the owner writes without a wrapper
    };
    struct Key {
        Kind kind;
        /// The wrapper's key: the key itself, or the array's or dictionary's name.
        std::string name;
        /// Element index or entry key (arrays and dictionaries only).
        int index = 0;
        /// Elements of the array.
        int size = 0;
        bool defaultBool = false;
        int defaultInt = 0;
    };

    /// The key's kind, or none for a key this table does not know.
    static std::optional<Key> Find(std::string_view key);
    /// Writes the value through the key's wrapper (which flushes). Empty on success, otherwise
    /// why nothing was written: an unknown key, a value that does not parse as the key's type,
    /// or a write the wrapper refused.
    static std::string Set(std::string_view key, std::string_view value);
    /// The kind's name for messages.
    static const char* KindName(Kind kind);
};

}  // namespace df

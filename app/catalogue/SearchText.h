#pragma once

// The form in which catalogue texts and typed queries are compared: folded so that case and accents do not matter
// for the app's five languages ("Pokémon", "POKEMON" and "pokemon" are one word; "Драконы" and "драконы" too, and
// "ё" reads as "е"), then cut into words. Pure functions of their input; any thread.
// NOTE: The folding covers Latin-1, Latin Extended-A, combining accents and Cyrillic, which is what English, German,
// Spanish, Portuguese and Russian write with; other letters are kept as they are, so they still match themselves.

#include <string>
#include <string_view>
#include <vector>

class SearchText {
public:
    // Lower case without accents ("ß" -> "ss", "Æ" -> "ae"); every character that is not part of a word (spaces,
    // punctuation, symbols, malformed UTF-8) becomes one space, so Words can cut on spaces alone.
    static std::string Fold(std::string_view text);
    // Fold(text) appended to `out`, so that many texts may be folded through one buffer.
    static void FoldOnto(std::string& out, std::string_view text);

    // The words of a folded text, in order, views into `folded`.
    static std::vector<std::string_view> Words(std::string_view folded);
    // The same into `words`, replacing what it held.
    static void Words(std::string_view folded, std::vector<std::string_view>& words);
};

#pragma once

// The "%.Nf" text of a double worked out digit by digit from its bits, with no
// help from the C library: the reference the number texts are held to on every
// platform. (mingw's printf writes "nan" for a negative NaN, where glibc's and
// the program's write "-nan".)

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quill::testing {

namespace decimal_detail {

// An unsigned integer in base 10^9, least significant limb first.
using Limbs = std::vector<std::uint32_t>;
constexpr std::uint64_t kBase = 1000000000;

inline void Multiply(Limbs& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kBase);
        carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase)
        limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
}

inline std::string Digits(const Limbs& limbs) {
    std::string digits;
    for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        if (limb != limbs.rbegin())
            part.insert(0, 9 - part.size(), '0');
        digits += part;
    }
    return digits;
}

// Adds one to the last digit of a decimal text, carrying leftwards.
inline void Increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace decimal_detail

// printf's "%.*f" of value with `decimals` digits: the exact binary value
// rounded to nearest, ties to the even digit; "nan", "-nan", "inf", "-inf".
inline std::string ExactFixed(double value, int decimals) {
    using namespace decimal_detail;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    const std::string sign = negative ? "-" : "";
    if (biased == 0x7FF)
        return sign + (mantissa != 0 ? "nan" : "inf");
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }

    // value = mantissa * 2^exponent = digits / 10^fractionDigits
    Limbs limbs{static_cast<std::uint32_t>(mantissa % kBase),
                static_cast<std::uint32_t>(mantissa / kBase % kBase),
                static_cast<std::uint32_t>(mantissa / kBase / kBase)};
    std::size_t fractionDigits = 0;
    for (int shift = exponent; shift > 0; shift -= 29)
        Multiply(limbs, std::uint32_t{1} << (shift < 29 ? shift : 29));
    if (exponent < 0) {
        fractionDigits = static_cast<std::size_t>(-exponent);
        for (int power = -exponent; power > 0; power -= 13) {
            std::uint32_t factor = 1;
            for (int i = 0; i < (power < 13 ? power : 13); ++i)
                factor *= 5;
            Multiply(limbs, factor);
        }
    }
    std::string digits = Digits(limbs);
    if (digits.size() <= fractionDigits)
        digits.insert(0, fractionDigits + 1 - digits.size(), '0');

    const auto wanted = static_cast<std::size_t>(decimals);
    std::string kept = digits.substr(0, digits.size() - fractionDigits);
    const std::size_t integerDigits = kept.size();
    std::string fraction = digits.substr(integerDigits);
    if (fraction.size() < wanted + 1)
        fraction.append(wanted + 1 - fraction.size(), '0');
    kept += fraction.substr(0, wanted);
    const std::string rest = fraction.substr(wanted);
    const bool tail = rest.find_first_not_of('0', 1) != std::string::npos;
    const bool lastOdd = (kept.back() - '0') % 2 == 1;
    if (rest[0] > '5' || (rest[0] == '5' && (tail || lastOdd)))
        Increment(kept);

    std::string integer = kept.substr(0, kept.size() - wanted);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    std::string text = sign + integer;
    if (wanted > 0)
        text += "." + kept.substr(kept.size() - wanted);
    return text;
}

} // namespace quill::testing

#!/usr/bin/env python3
"""Prints the constant tables of game/engine/DetMath.cpp (needs mpmath)."""
import mpmath as mp

mp.mp.prec = 600


def hexd(v):
    return float(v).hex()


def rn(v):
    return mp.mpf(float(v))


def round_bits(v, bits):
    m, e = mp.frexp(v)
    return mp.ldexp(mp.nint(mp.ldexp(m, bits)), e - bits)


pio2 = mp.pi / 2
c1 = round_bits(pio2, 33)
c2 = rn(pio2 - c1)
print("// pi/2 ~ kPio2a + kPio2b; kPio2a has 33 significant bits")
print(f"constexpr double kPio2a = {hexd(c1)};")
print(f"constexpr double kPio2b = {hexd(c2)};")
print(f"constexpr double kPio2 = {hexd(pio2)};")
print(f"constexpr double kTwoOverPi = {hexd(2 / mp.pi)};")

words = 6
bits = int(mp.floor(mp.ldexp(2 / mp.pi, 64 * words)))
print("// Bits of 2/pi after the binary point, 64 to a word, most significant first")
print("constexpr uint64_t kTwoOverPiBits[] = {")
print("    0x0000000000000000u,")
for i in range(words):
    w = (bits >> (64 * (words - 1 - i))) & ((1 << 64) - 1)
    print(f"    0x{w:016X}u,")
print("};")

for name, v in (("Pi", mp.pi), ("HalfPi", pio2)):
    hi = rn(v)
    lo = rn(v - hi)
    print(f"constexpr double k{name}Hi = {hexd(hi)};")
    print(f"constexpr double k{name}Lo = {hexd(lo)};")
print(f"constexpr double kQuarterPi = {hexd(mp.pi / 4)};")
print(f"constexpr double kThreeQuarterPi = {hexd(3 * mp.pi / 4)};")

# Near-minimax polynomials: sin r = r (1 + u P(u)), cos r = 1 + u Q(u), u = r^2, |r| <= 0.786.
reach = mp.mpf("0.786") ** 2


def sin_rest(u):
    r = mp.sqrt(u)
    return (mp.sin(r) - r) / r**3 if u else mp.mpf(-1) / 6


def cos_rest(u):
    return (mp.cos(mp.sqrt(u)) - 1) / u if u else mp.mpf(-1) / 2


print("constexpr double kPoly[2][4] = {")
for f in (sin_rest, cos_rest):
    coefficients = mp.chebyfit(f, [0, reach], 4)
    print("    {" + ", ".join(hexd(c) for c in reversed(coefficients)) + "},")
print("};")

print("// atan(i/64) for i = 8..64 as hi + lo")
print("constexpr double kAtanTable[][2] = {")
for i in range(8, 65):
    v = mp.atan(mp.mpf(i) / 64)
    hi = rn(v)
    lo = rn(v - hi)
    print(f"    {{{hexd(hi)}, {hexd(lo)}}},")
print("};")

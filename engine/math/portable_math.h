#pragma once
// sin, cos, tan, exp, log and pow that give the same bits on every processor. The C library's
// float functions are not correctly rounded and differ by a unit in the last place between x86-64
// and 64-bit ARM (different code, fused multiply-adds on one side); drawing turns such a unit into
// a whole pixel wherever a vertex lands next to a pixel or texel boundary, so pictures of the same
// frame would differ between the desktop and the phone. These use only IEEE additions,
// multiplications and divisions in double precision (the build forbids fusing them), close to a
// unit of the float result and identical everywhere.
namespace eng::portable {

float sin(float radians);
float cos(float radians);
float tan(float radians);
float exp(float x);
float log(float x);
float pow(float base, float exponent);

}  // namespace eng::portable

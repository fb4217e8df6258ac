#pragma once
// WrapUnit: brings a wave's spline index or a wave enemy's spline parameter back into 0 to 1, as
// if 1.0 were taken off while the value is above 1.0 and then added while it is below 0.0. So
// 1.0 stays 1.0 (an enemy at the very end of its spline is still on it), 1.25 becomes 0.25 and
// -0.25 becomes 0.75.
//
// It is computed at once, not by repeated steps, so huge values cost no time: a huge or infinite
// value above 1.0 gives 1.0, a huge or infinite value below 0.0 gives 0.0 (floats that large are
// whole numbers), and NaN gives 0.0, so that the result is always within 0 to 1.
void WrapUnit(float& fValue);

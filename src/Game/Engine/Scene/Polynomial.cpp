/*
 * Implements polynomial arithmetic over a heap array that each object owns alone. Every
 * constructor leaves at least m_Degree + 1 elements, so even a constant has element 0 and Evaluate
 * can read it unchecked. The binary operators build a new result, while Integrate and Derivative
 * change the array and the degree together.
 */
#include "Game/Engine/Scene/Polynomial.h"

#include "TAV/Core/Assert.h"

#include <algorithm>
#include <cstring>

TPolynomial::TPolynomial(int nDegree) : m_Degree(nDegree)
{
    if (!TAV_ASSERT(m_Degree >= 0))
        m_Degree = 0;
    m_pCoefficients = new float[m_Degree + 1]();
}

TPolynomial::TPolynomial(int nDegree, const float* a_Coeffients) : TPolynomial(nDegree)
{
    // The delegated constructor has already zeroed the array. The test is on nDegree, not
    // m_Degree: a degree of -1 was raised to 0 there, and the caller's array may then hold nothing
    // to copy.
    if (TAV_ASSERT(a_Coeffients != NULL) && nDegree >= 0)
        std::memcpy(m_pCoefficients, a_Coeffients, sizeof(float) * (m_Degree + 1));
}

TPolynomial::TPolynomial(const TPolynomial& other) : m_Degree(other.m_Degree)
{
    m_pCoefficients = new float[m_Degree + 1];
    std::memcpy(m_pCoefficients, other.m_pCoefficients, sizeof(float) * (m_Degree + 1));
}

TPolynomial& TPolynomial::operator=(const TPolynomial& other)
{
    // Without this test a self-assignment would free the array it is about to copy from.
    if (&other == this)
        return *this;
    delete[] m_pCoefficients;
    m_Degree = other.m_Degree;
    m_pCoefficients = new float[m_Degree + 1];
    std::memcpy(m_pCoefficients, other.m_pCoefficients, sizeof(float) * (m_Degree + 1));
    return *this;
}

TPolynomial::~TPolynomial() { delete[] m_pCoefficients; }

TPolynomial TPolynomial::operator+(const TPolynomial& q) const
{
    TPolynomial result(std::max(m_Degree, q.m_Degree));
    for (int i = 0; i <= result.m_Degree; ++i)
        result.m_pCoefficients[i] = (i <= m_Degree ? m_pCoefficients[i] : 0.0f) + (i <= q.m_Degree ? q.m_pCoefficients[i] : 0.0f);
    return result;
}

TPolynomial TPolynomial::operator-(const TPolynomial& q) const
{
    TPolynomial result(std::max(m_Degree, q.m_Degree));
    for (int i = 0; i <= result.m_Degree; ++i)
        result.m_pCoefficients[i] = (i <= m_Degree ? m_pCoefficients[i] : 0.0f) - (i <= q.m_Degree ? q.m_pCoefficients[i] : 0.0f);
    return result;
}

TPolynomial TPolynomial::operator*(const TPolynomial& q) const
{
    TPolynomial result(m_Degree + q.m_Degree);
    // Sums into the zeros the constructor left: {1, 2} times {3, 1} gives {3, 1 + 6, 2}, that is 3
    // + 7x + 2x^2.
    for (int i = 0; i <= m_Degree; ++i)
        for (int j = 0; j <= q.m_Degree; ++j)
            result.m_pCoefficients[i + j] += m_pCoefficients[i] * q.m_pCoefficients[j];
    return result;
}

TPolynomial TPolynomial::operator*(float s) const
{
    TPolynomial result(*this);
    for (int i = 0; i <= m_Degree; ++i)
        result.m_pCoefficients[i] *= s;
    return result;
}

float TPolynomial::Evaluate(float x) const
{
    float fSum = m_pCoefficients[0];
    float fPower = 1.0f;
    for (int i = 1; i <= m_Degree; ++i) {
        fPower *= x;
        fSum += m_pCoefficients[i] * fPower;
    }
    return fSum;
}

void TPolynomial::Integrate()
{
    // The old array has no room for the extra degree, so a new one is filled before it is freed:
    // {4, 6} becomes {0, 4, 3}.
    float* pIntegral = new float[m_Degree + 2];
    pIntegral[0] = 0.0f;
    for (int i = 1; i <= m_Degree + 1; ++i)
        pIntegral[i] = m_pCoefficients[i - 1] / static_cast<float>(i);
    delete[] m_pCoefficients;
    m_pCoefficients = pIntegral;
    ++m_Degree;
}

void TPolynomial::Derivative()
{
    if (m_Degree == 0) {
        m_pCoefficients[0] = 0.0f;
        return;
    }
    // Ascending order lets this work in place, as element i + 1 is read before it is overwritten:
    // {5, 3, 2} becomes {3, 4}. The block keeps its size, with the last element out of use.
    for (int i = 0; i < m_Degree; ++i)
        m_pCoefficients[i] = static_cast<float>(i + 1) * m_pCoefficients[i + 1];
    --m_Degree;
}

#pragma once
// TPolynomial: a polynomial in one real variable with float coefficients, element i the
// coefficient of x^i. The path curves build their cubic Hermite basis and each segment's cubic
// from it, and measure with it how far a segment strays from a straight chord. No operation trims
// leading zeros: the degree is the one the operation gives, whatever the coefficients are.

class TPolynomial {
public:
    // Degree + 1 coefficients, all 0. A negative degree asserts and gives degree 0.
    explicit TPolynomial(int nDegree);
    // Copies degree + 1 coefficients; a NULL array asserts and leaves them 0.
    TPolynomial(int nDegree, const float* a_Coeffients);
    TPolynomial(const TPolynomial& other);
    TPolynomial& operator=(const TPolynomial& other);
    virtual ~TPolynomial();

    int GetDegree() const { return m_Degree; }
    // i from 0 to the degree.
    float GetCoefficient(int i) const { return m_pCoefficients[i]; }
    void SetCoefficient(int i, float fValue) { m_pCoefficients[i] = fValue; }

    TPolynomial operator+(const TPolynomial& q) const;
    TPolynomial operator-(const TPolynomial& q) const;
    TPolynomial operator*(const TPolynomial& q) const;
    TPolynomial operator*(float s) const;

    float Evaluate(float x) const;
    // In place: the antiderivative whose constant term is 0, one degree higher.
    void Integrate();
    // In place: one degree lower; a constant becomes the constant 0 and stays of degree 0.
    void Derivative();

private:
    int m_Degree;
    float* m_pCoefficients;
};

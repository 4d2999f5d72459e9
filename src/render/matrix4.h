#pragma once
// A 4 x 4 float matrix in column-major (OpenGL) order: m[12..14] is the translation.

struct Matrix4 {
    float m[16];

    Matrix4();  // identity
    Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
            float m10, float m11, float m12, float m13, float m14, float m15);

    static Matrix4 identity();
    static Matrix4 scaling(const float v[3]);
    // Columns = the rotation's columns of a physics 3 x 4 row-major rotation, translation = position.
    static Matrix4 object(const float rotation[12], const float position[3]);
    static Matrix4 product(const Matrix4& a, const Matrix4& b);

    bool is_affine() const;
    void transform_point(const float p[3], float out[3]) const;  // the projective row is not applied
    void invert();     // a singular matrix becomes the identity
    void transpose();
    float at(int row, int column) const { return m[column * 4 + row]; }
};

DIM a, b : FOO

# Tests of one feature.

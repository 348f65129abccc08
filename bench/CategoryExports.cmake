# Benchmarks of one feature.

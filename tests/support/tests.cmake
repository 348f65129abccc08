# tests of src/support

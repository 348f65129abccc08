# tests of src/exports

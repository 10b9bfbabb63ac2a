// Intentionally empty: the shared library is made of whole archives.

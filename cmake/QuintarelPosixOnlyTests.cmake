# Test sources that only a POSIX system can run, left out of the Windows
# build (quintarel_add_test), each with its reason. What they hold of the file
# layer's promises has a Windows form in the tests that stay.
set(QUINTAREL_POSIX_ONLY_TESTS
  # Devices made with mknod, FIFOs, fork and a killed child, modes by chmod.
  common/files/tests/file_writer_test.cpp
)

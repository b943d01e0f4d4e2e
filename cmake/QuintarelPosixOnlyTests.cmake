# Test sources that only a POSIX system can run, left out of the Windows
# build (quintarel_add_test), each with its reason. What they hold of the file
# layer's promises has a Windows form in the tests that stay.
set(QUINTAREL_POSIX_ONLY_TESTS
  # Devices made with mknod, FIFOs, fork and a killed child, modes by chmod.
  common/files/tests/file_writer_test.cpp
  # Guard pages after a buffer (mmap, mprotect), to show reads stay inside it.
  indexed_converter/operations/tests/row_census_test.cpp
  # They run quintarel through a POSIX shell (environment words, redirections,
  # sh -c) and read its end with waitpid; quintarel.exe's own runs are held
  # to the native build's by scripts/compare-windows-outputs instead.
  cli/tests/main_test.cpp
  cli/tests/decode_command_test.cpp
  cli/tests/indexed_command_test.cpp
  cli/tests/picture_batch_test.cpp
  cli/tests/command_support_test.cpp
  cli/tests/picture_write_failure_test.cpp
  # Device numbers of /dev/null and /dev/full for outputs that are no files.
  cli/tests/listing_output_test.cpp
  # Limits by setrlimit and interrupts by signals to a forked child.
  cli/tests/memory_bounds_test.cpp
  cli/tests/sprite_batch_interrupt_test.cpp
  # Files made unreadable by mode bits, refused to all but root.
  cli/tests/picture_messages_test.cpp
)

#pragma once
// Two environment variables for the program's own benchmarks and tests; a user never sets them.
//   KRV_REPORT_LIST_SHOWN  set to anything: "list shown" goes to standard output once the guest
//                          list has first been painted (the start-up benchmark waits for it).
//   KRV_TEST_WEB_SERVICE   a host such as 127.0.0.1:PORT: the web service is asked there, four
//                          times a second (the desktop tests' banner).

// Applies what is set; called once the windows exist.
void apply_developer_settings();

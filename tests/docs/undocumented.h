// undocumented.h - a header with one public function that has no comment.
#pragma once

/* Documented: the reference takes it. */
int docs_fixture_documented(int x);
int docs_fixture_undocumented(int x);

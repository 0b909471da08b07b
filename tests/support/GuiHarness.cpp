// Helpers for whole-window tests live here.

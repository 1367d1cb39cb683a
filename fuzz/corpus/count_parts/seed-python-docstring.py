class#!/usr/bin/env python3
"""Module docstring
over two lines."""

import sys  # trailing


def main():
    s = '# not a comment'
    return len(s)

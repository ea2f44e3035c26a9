# The chart and its elements.

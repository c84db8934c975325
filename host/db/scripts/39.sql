Select ABQ02 From ABQ1 Order By ABQ01

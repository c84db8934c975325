Select ID From Core_ReportQueries Where Code = %s

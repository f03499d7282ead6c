/** An exam's timetable as the school server answers it, day by day. */
export interface ExamTimetableSubject {
  id: string;
  name?: string | null;
}

export interface ExamTimetablePaper {
  id: string;
  name?: string | null;
  start?: string | null;
  end?: string | null;
  startLabel?: string | null;
  endLabel?: string | null;
  /** Minutes. */
  timeAllowed?: number | null;
  subjects?: ExamTimetableSubject[] | null;
  classes?: string[] | null;
}

export interface ExamTimetableDay {
  date: string;
  label?: string | null;
  subjects?: ExamTimetableSubject[] | null;
  papers?: ExamTimetablePaper[] | null;
}

export interface ExamTimetable {
  days?: ExamTimetableDay[] | null;
}

import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { upsertById, withoutId, type ServerRecord } from './records';

/** The lists the administrator's screens share. */
export const SCHOOL_LISTS = [
  'awards',
  'cass',
  'classes',
  'equipment',
  'equipmentUnits',
  'events',
  'exams',
  'examTypes',
  'facilities',
  'questions',
  'sessions',
  'students',
  'subjects',
  'teachers',
  'terms',
  'terminalReports',
  'timetableConstraints',
  'timetables',
] as const;

export type SchoolListKey = (typeof SCHOOL_LISTS)[number];

export type SchoolState = Record<SchoolListKey, ServerRecord[]> & {
  school: ServerRecord;
  loading: boolean;
  error: string | null;
};

/** The lists emptied when the account is deleted; the reference lists stay. */
const RESET_LISTS: SchoolListKey[] = [
  'awards',
  'classes',
  'equipment',
  'events',
  'exams',
  'facilities',
  'questions',
  'sessions',
  'students',
  'subjects',
  'teachers',
  'terminalReports',
  'timetableConstraints',
  'timetables',
];

function emptyLists(): Record<SchoolListKey, ServerRecord[]> {
  return Object.fromEntries(SCHOOL_LISTS.map((key) => [key, []])) as unknown as Record<SchoolListKey, ServerRecord[]>;
}

const initialState: SchoolState = { ...emptyLists(), school: {}, loading: false, error: null };

type Reducer<P> = (state: SchoolState, action: PayloadAction<P>) => void;
const setList =
  (key: SchoolListKey): Reducer<ServerRecord[]> =>
  (state, action) => {
    state[key] = action.payload;
  };
const updateIn =
  (key: SchoolListKey): Reducer<ServerRecord> =>
  (state, action) => {
    state[key] = upsertById(state[key], action.payload);
  };
const deleteFrom =
  (key: SchoolListKey): Reducer<string> =>
  (state, action) => {
    state[key] = withoutId(state[key], action.payload);
  };

/** Milliseconds of a record's start date; records without a readable one sort last. */
function startTime(record: ServerRecord): number {
  const time = Date.parse(String(record.startDate ?? ''));
  return Number.isNaN(time) ? Number.POSITIVE_INFINITY : time;
}

const schoolSlice = createSlice({
  name: 'school',
  initialState,
  reducers: {
    deleteAward: deleteFrom('awards'),
    deleteClass: deleteFrom('classes'),
    deleteEquipment: deleteFrom('equipment'),
    deleteEvent: deleteFrom('events'),
    deleteExam: deleteFrom('exams'),
    deleteFacility: deleteFrom('facilities'),
    deleteQuestion: deleteFrom('questions'),
    deleteSession: deleteFrom('sessions'),
    deleteStudent: deleteFrom('students'),
    deleteTeacher: deleteFrom('teachers'),
    deleteTerminalReport: deleteFrom('terminalReports'),
    deleteTimetable: deleteFrom('timetables'),
    deleteTimetableConstraint: deleteFrom('timetableConstraints'),

    setAwards: setList('awards'),
    setClasses: setList('classes'),
    setEquipment: setList('equipment'),
    setEvents: setList('events'),
    setExams: setList('exams'),
    setFacilities: setList('facilities'),
    setQuestions: setList('questions'),
    setStudents: setList('students'),
    setSubjects: setList('subjects'),
    setTeachers: setList('teachers'),
    setSessions: setList('sessions'),
    setTerminalReports: setList('terminalReports'),
    setTimetableConstraints: setList('timetableConstraints'),
    setTimetables: setList('timetables'),

    setExam(state, action: PayloadAction<ServerRecord>) {
      state.exams.push(action.payload);
    },
    setSchool(state, action: PayloadAction<ServerRecord>) {
      const payload = action.payload ?? {};
      const sameSchool = payload.id !== undefined && payload.id === state.school.id;
      state.school = sameSchool ? { ...state.school, ...payload } : payload;
    },

    updateAward: updateIn('awards'),
    updateClass: updateIn('classes'),
    updateEquipment: updateIn('equipment'),
    updateExam: updateIn('exams'),
    updateFacility: updateIn('facilities'),
    updateQuestion: updateIn('questions'),
    updateStudent: updateIn('students'),
    updateSession: updateIn('sessions'),
    updateTeacher: updateIn('teachers'),
    updateTerminalReport: updateIn('terminalReports'),
    updateTimetable: updateIn('timetables'),
    updateTimetableConstraint: updateIn('timetableConstraints'),
    updateEvent(state, action: PayloadAction<ServerRecord>) {
      const events = upsertById(state.events, action.payload);
      // A stable sort keeps events of the same start in their previous order.
      state.events = events
        .map((event, index) => ({ event, index }))
        .sort((a, b) => startTime(a.event) - startTime(b.event) || a.index - b.index)
        .map(({ event }) => event);
    },

    resetState(state) {
      for (const key of RESET_LISTS) state[key] = [];
      state.school = {};
    },
  },
});

export const schoolActions = schoolSlice.actions;
export const {
  deleteAward,
  deleteClass,
  deleteEquipment,
  deleteEvent,
  deleteExam,
  deleteFacility,
  deleteQuestion,
  deleteSession,
  deleteStudent,
  deleteTeacher,
  deleteTerminalReport,
  deleteTimetable,
  deleteTimetableConstraint,
  setAwards,
  setClasses,
  setEquipment,
  setEvents,
  setExams,
  setFacilities,
  setQuestions,
  setStudents,
  setSubjects,
  setTeachers,
  setSessions,
  setTerminalReports,
  setTimetableConstraints,
  setTimetables,
  setExam,
  setSchool,
  updateAward,
  updateClass,
  updateEquipment,
  updateExam,
  updateFacility,
  updateQuestion,
  updateStudent,
  updateSession,
  updateTeacher,
  updateTerminalReport,
  updateTimetable,
  updateTimetableConstraint,
  updateEvent,
  resetState,
} = schoolSlice.actions;
export const schoolReducer = schoolSlice.reducer;

import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { upsertById, type ServerRecord } from './records';

export interface TeacherState {
  teacher: ServerRecord;
  loading: boolean;
  error: string | null;
  // The rest appear once their setters first run.
  assignments?: ServerRecord[];
  attendance?: ServerRecord[];
  classSection?: ServerRecord;
  facilities?: ServerRecord[];
  questions?: ServerRecord[];
  subjects?: ServerRecord[];
  students?: ServerRecord[];
  teachers?: ServerRecord[];
  terminalReports?: ServerRecord[];
  timetable?: ServerRecord;
}

type ListKey =
  'assignments' | 'attendance' | 'facilities' | 'questions' | 'subjects' | 'students' | 'teachers' | 'terminalReports';
type RecordKey = 'teacher' | 'classSection' | 'timetable';

const setList = (key: ListKey) => (state: TeacherState, action: PayloadAction<ServerRecord[]>) => {
  state[key] = action.payload;
};
const setRecord = (key: RecordKey) => (state: TeacherState, action: PayloadAction<ServerRecord>) => {
  state[key] = action.payload;
};

const initialState: TeacherState = { teacher: {}, loading: false, error: null };

const teacherSlice = createSlice({
  name: 'teacher',
  initialState,
  reducers: {
    setAssignments: setList('assignments'),
    setAttendance: setList('attendance'),
    setClassSection: setRecord('classSection'),
    setFacilities: setList('facilities'),
    setQuestions: setList('questions'),
    setSubjects: setList('subjects'),
    setStudents: setList('students'),
    setTeacher: setRecord('teacher'),
    setTeachers: setList('teachers'),
    setTerminalReports: setList('terminalReports'),
    setTimetable: setRecord('timetable'),
    setQuestion(state, action: PayloadAction<ServerRecord>) {
      state.questions = [...(state.questions ?? []), action.payload];
    },
    updateQuestion(state, action: PayloadAction<ServerRecord>) {
      state.questions = upsertById(state.questions ?? [], action.payload);
    },
    // The GraphQL cache and the record key are dropped by listeners of this action.
    logout(state) {
      for (const key of [
        'assignments',
        'attendance',
        'facilities',
        'questions',
        'subjects',
        'students',
        'teachers',
      ] as const) {
        state[key] = [];
      }
      state.teacher = {};
      state.classSection = {};
      state.timetable = {};
    },
  },
});

export const teacherActions = teacherSlice.actions;
export const {
  setAssignments,
  setAttendance,
  setClassSection,
  setSubjects: setTeacherSubjects,
  setStudents: setTeacherStudents,
  setTeacher,
  setTimetable,
  setQuestion,
  logout: teacherLogout,
} = teacherSlice.actions;
export const teacherReducer = teacherSlice.reducer;

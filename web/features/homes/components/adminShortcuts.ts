/** The administrator home's shortcut cards: each group's heading, hint and cards, routes relative to the home. */
import approved from '../assets/approved.svg';
import assessment from '../assets/assessment.svg';
import assignment from '../assets/assignment.svg';
import award from '../assets/award.png';
import books from '../assets/books.svg';
import classroom from '../assets/classroom.svg';
import collaboration from '../assets/collaboration.svg';
import design from '../assets/design.svg';
import education from '../assets/education.svg';
import grade from '../assets/grade.svg';
import handshake from '../assets/handshake.svg';
import learning from '../assets/learning.svg';
import library from '../assets/library.svg';
import maintenance from '../assets/maintenance.svg';
import message from '../assets/message.svg';
import notebook from '../assets/notebook.svg';
import personalInfo from '../assets/personal-info.svg';
import questions from '../assets/questions.svg';
import scholarship from '../assets/scholarship.svg';
import staff from '../assets/staff.svg';
import sync from '../assets/sync.svg';
import teamAssistant from '../assets/team-assistant.svg';
import time from '../assets/time.svg';
import timetable from '../assets/timetable.svg';
import tour from '../assets/tour.svg';
import trip from '../assets/trip.svg';
import underConstruction from '../assets/under-construction.svg';
import unboxing from '../assets/unboxing.svg';
import voting from '../assets/voting.svg';
import wallet from '../assets/wallet.svg';
import world from '../assets/world.svg';

export interface Shortcut {
  title: string;
  image: string;
  to: string;
  desc?: string;
}

export interface ShortcutGroup {
  heading: string;
  hint: string;
  cards: Shortcut[];
}

const card = (title: string, image: string, to: string): Shortcut => ({ title, image, to });

export const ADMIN_SHORTCUTS: readonly ShortcutGroup[] = [
  {
    heading: 'Create New',
    hint: 'Start something new',
    cards: [
      card('Assessment', assessment, 'exams'),
      card('Student', education, 'students/new'),
      card('Teacher', staff, 'staff/teachers/new'),
      card('Event', time, 'events'),
      card('Announcement', message, 'announcements'),
    ],
  },
  {
    heading: 'Waiting for You',
    hint: 'Things staff and parents have sent for review',
    cards: [
      card('Staff Sign-ups', staff, 'staff/teachers/pending'),
      card('Lesson Notes', books, 'curriculum/lesson-notes'),
      card('Question Papers', questions, 'questions'),
      card('Reports', grade, 'reports'),
      card('Parent Links', collaboration, 'students/parents'),
    ],
  },
  {
    heading: 'People & Welfare',
    hint: 'Attendance, conduct, health and duties',
    cards: [
      card('Student Attendance', design, 'attendance/students'),
      card('Staff Attendance', design, 'attendance/staff'),
      card('Disciplinary Records', teamAssistant, 'reports/disciplinary'),
      card('Sick Bay', personalInfo, 'health'),
      card('Staff Duty', maintenance, 'staff/duties'),
    ],
  },
  {
    heading: 'Teaching & Learning',
    hint: 'Classes, timetables and what is taught',
    cards: [
      card('Classes', classroom, 'classes'),
      card('Subjects', library, 'subjects'),
      card('Timetables', timetable, 'timetables'),
      card('Assignments', assignment, 'assignments'),
      card('Academic Sessions', approved, 'sessions'),
      card('Learning Center', learning, 'curriculum/learning-content'),
    ],
  },
  {
    heading: 'Money & Facilities',
    hint: 'Fees, buildings, buses and repairs',
    cards: [
      card('Finance', wallet, 'finance?tab=fees'),
      card('Scholarships', scholarship, 'scholarships'),
      card('Assets', unboxing, 'assets/facilities'),
      card('Buses', trip, 'assets/transport'),
      card('Maintenance Logs', underConstruction, 'assets/maintenance'),
      card('General Support', handshake, 'support'),
    ],
  },
  {
    heading: 'Student Life',
    hint: 'Awards, clubs, polls and sports',
    cards: [
      card('Awards & Achievements', award, 'awards'),
      card('Voting & Polls', voting, 'awards/voting'),
      card('Clubs', tour, 'clubs'),
      card('Sports Day', world, 'sports'),
    ],
  },
  {
    heading: 'School Office',
    hint: "Policies and this computer's data",
    cards: [card('Policy', notebook, 'policies'), card('Sync Centre', sync, 'sync')],
  },
];

/** An exam's papers (exam types): creating, changing and deleting one, its schedule and time allowed checked. */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { liveRecords, refOf } from './examRules.js';
import { clockOf, dayOf } from './examTimetable.js';
import { ownExam } from './examsModule.js';
import { text, readable, saveExam } from './examSaving.js';

/** No paper of a school day runs longer. */
const MAX_MINUTES = 24 * 60;

interface ExamTypeSchedule {
  startDate?: string | null;
  endDate?: string | null;
  startTime?: string | null;
  endTime?: string | null;
}

interface CreateExamTypeInput {
  exam: string;
  type: string;
  timeAllowed?: number | null;
  settings?: unknown;
  isActive?: boolean | null;
  event?: ExamTypeSchedule | null;
}

/** Refuses a time allowed (minutes) that is not a positive number within a school day. */
function checkMinutes(minutes: number | null): void {
  if (minutes !== null && !(Number.isFinite(minutes) && minutes > 0 && minutes <= MAX_MINUTES)) {
    throw badInput(`Time allowed must be a positive number of minutes, at most ${MAX_MINUTES}.`);
  }
}

/**
 * How many of a paper's day, start and end are given: none or all three, else it throws; the
 * times must be readable and the end after the start.
 */
function checkSchedule(schedule: ExamTypeSchedule | null): 0 | 3 {
  const parts = schedule ? [schedule.startDate, schedule.startTime, schedule.endTime] : [];
  const given = parts.filter((part) => typeof part === 'string' && part !== '').length;
  if (given !== 0 && given !== 3) {
    throw badInput(
      'Provide an exam date, start time, and end time together — or leave all three blank to schedule later',
    );
  }
  if (given === 3) {
    // Pages send the times as ISO date-times; older ones as clock texts. Both read as "HH:MM".
    const start = clockOf(schedule!.startTime);
    const end = clockOf(schedule!.endTime);
    if (!dayOf(schedule!.startDate) || !start || !end) throw badInput('Start time and end time must be valid times');
    if (end <= start) throw badInput('The end time must come after the start time.');
  }
  return given;
}

export function createExamType(_: unknown, { input }: { input: CreateExamTypeInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const exam = ownExam(ctx, schoolId, input.exam);
  const name = text(input.type);
  if (!name) throw badInput('Type name cannot be empty');
  const taken = liveRecords(storage, 'exam_types', schoolId, 'exam', exam.id).some(
    (type) => text(type.data.type).toLowerCase() === name.toLowerCase(),
  );
  if (taken) throw badInput(`A type named "${name}" already exists in this assessment.`);
  const minutes = input.timeAllowed ?? null;
  checkMinutes(minutes);
  const schedule = input.event ?? null;
  const given = checkSchedule(schedule);

  const typeId = newId();
  const saved = storage.transaction(() => {
    const event =
      given === 3
        ? saveDocument(ctx.services, {
            collection: 'events',
            schoolId,
            data: {
              schoolId,
              title: name,
              description: `Assessment window for ${name}`,
              type: 'EXAM',
              category: 'ACADEMIC',
              startDate: schedule!.startDate,
              endDate: readable(schedule!.endDate) ? schedule!.endDate : schedule!.startDate,
              startTime: schedule!.startTime,
              endTime: schedule!.endTime,
              termId: refOf(exam.data, 'term'),
              ref: { id: typeId, model: 'ExamType' },
              createdBy: { id: schoolId, model: 'School' },
            },
          })
        : null;
    const type = saveDocument(ctx.services, {
      collection: 'exam_types',
      schoolId,
      id: typeId,
      data: {
        examId: exam.id,
        eventId: event?.id ?? null,
        type: name,
        isActive: false,
        // Kept in seconds, as the pulls give it.
        timeAllowed: minutes === null ? null : Math.round(minutes * 60),
        questionIds: [],
        invigilatorIds: [],
        settings: input.settings && typeof input.settings === 'object' ? input.settings : null,
        studentOverrides: [],
      },
    });
    const typeIds = Array.isArray(exam.data.typeIds) ? exam.data.typeIds : [];
    saveExam(ctx, exam, { ...exam.data, typeIds: [...typeIds, typeId] });
    return { type, event };
  });
  return {
    ...saved.type.data,
    id: saved.type.id,
    updatedAt: iso(saved.type.updatedMs),
    exam: { id: exam.id },
    school: { id: schoolId },
    event: saved.event ? { ...saved.event.data, id: saved.event.id } : null,
    _deleted: false,
    deletedAt: null,
  };
}

interface UpdateExamTypeInput {
  id: string;
  type: string;
  timeAllowed?: number | null;
  isActive?: boolean | null;
  settings?: unknown;
  invigilators?: string[] | null;
  event?: (ExamTypeSchedule & { id?: string | null }) | null;
}

/** The paper's answer: the record with its exam's name, its event and its invigilators' names. */
function paperAnswer(ctx: Context, type: StoredRecord, event: StoredRecord | null) {
  const { storage } = ctx.services;
  const exam = storage.getRecord('exams', refOf(type.data, 'exam') ?? '');
  const ids = Array.isArray(type.data.invigilatorIds) ? (type.data.invigilatorIds as string[]) : [];
  return {
    ...type.data,
    id: type.id,
    updatedAt: iso(type.updatedMs),
    exam: exam ? { id: exam.id, name: exam.data.name ?? null } : null,
    school: { id: type.schoolId },
    event: event ? { ...event.data, id: event.id } : null,
    invigilators: ids.flatMap((id) => {
      const teacher = storage.getRecord('teachers', id);
      return teacher && !teacher.deleted
        ? [{ id, firstName: teacher.data.firstName ?? null, lastName: teacher.data.lastName ?? null }]
        : [];
    }),
    _deleted: false,
    deletedAt: null,
  };
}

export function updateExamType(_: unknown, { input }: { input: UpdateExamTypeInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const type = storage.getRecord('exam_types', input.id);
  if (!type || type.deleted || type.schoolId !== schoolId) throw notFound('Exam type not found.');
  const examId = refOf(type.data, 'exam');
  const name = text(input.type);
  if (!name) throw badInput('Type name cannot be empty');
  const taken = liveRecords(storage, 'exam_types', schoolId, 'exam', examId ?? '').some(
    (other) => other.id !== type.id && text(other.data.type).toLowerCase() === name.toLowerCase(),
  );
  if (taken) throw badInput(`A type named "${name}" already exists in this assessment.`);
  const minutes = input.timeAllowed ?? null;
  checkMinutes(minutes);
  const invigilators = [...new Set(input.invigilators ?? [])];
  for (const id of invigilators) {
    const teacher = storage.getRecord('teachers', id);
    if (!teacher || teacher.deleted || teacher.schoolId !== schoolId)
      throw badInput('Invigilators must be teachers of this school.');
  }
  const schedule = input.event ?? null;
  const given = checkSchedule(schedule);
  const eventId = refOf(type.data, 'event');
  if (schedule?.id && schedule.id !== eventId) throw badInput('That event belongs to another exam type.');

  const saved = storage.transaction(() => {
    const stored = eventId ? storage.getRecord('events', eventId) : null;
    const current = stored && !stored.deleted && stored.schoolId === schoolId ? stored : null;
    const event =
      given === 3
        ? saveDocument(ctx.services, {
            collection: 'events',
            schoolId,
            id: current?.id,
            data: {
              ...(current?.data ?? {
                description: `Assessment window for ${name}`,
                type: 'EXAM',
                category: 'ACADEMIC',
                ref: { id: type.id, model: 'ExamType' },
                createdBy: { id: schoolId, model: 'School' },
              }),
              schoolId,
              title: name,
              startDate: schedule!.startDate,
              endDate: readable(schedule!.endDate) ? schedule!.endDate : schedule!.startDate,
              startTime: schedule!.startTime,
              endTime: schedule!.endTime,
            },
          })
        : current;
    const paper = saveDocument(ctx.services, {
      collection: 'exam_types',
      schoolId,
      id: type.id,
      data: {
        ...type.data,
        type: name,
        isActive: input.isActive ?? type.data.isActive ?? false,
        timeAllowed: minutes === null ? null : Math.round(minutes * 60),
        settings: input.settings && typeof input.settings === 'object' ? input.settings : (type.data.settings ?? null),
        invigilatorIds: input.invigilators ? invigilators : (type.data.invigilatorIds ?? []),
        eventId: event?.id ?? null,
      },
    });
    return { paper, event };
  });
  return paperAnswer(ctx, saved.paper, saved.event);
}

export function deleteExamType(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const type = storage.getRecord('exam_types', id);
  if (!type || type.deleted || type.schoolId !== schoolId) throw notFound('Exam type not found.');
  storage.transaction(() => {
    // Question sets outlive the paper: they go back to the bank, unlinked.
    for (const set of liveRecords(storage, 'questions', schoolId, 'examType', id)) {
      saveDocument(ctx.services, {
        collection: 'questions',
        schoolId,
        id: set.id,
        data: { ...set.data, examType: undefined, examTypeId: null },
      });
    }
    const events = liveRecords(storage, 'events', schoolId, 'ref', id);
    const own = refOf(type.data, 'event');
    const linked = own ? storage.getRecord('events', own) : null;
    if (linked && !linked.deleted && linked.schoolId === schoolId && !events.some((e) => e.id === linked.id)) {
      events.push(linked);
    }
    const codes = liveRecords(storage, 'exam_access_codes', schoolId, 'examType', id);
    for (const record of [...events, ...codes, type]) markDeleted(storage, record);
    const examId = refOf(type.data, 'exam');
    const exam = examId ? storage.getRecord('exams', examId) : null;
    if (exam && !exam.deleted && Array.isArray(exam.data.typeIds)) {
      saveExam(ctx, exam, { ...exam.data, typeIds: exam.data.typeIds.filter((typeId) => typeId !== id) });
    }
  });
  bus.publish({ schoolId, collections: ['exam_types', 'events', 'exam_access_codes', 'questions'] });
  return { success: true, message: 'Type deleted', id };
}

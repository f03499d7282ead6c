/**
 * The demo school's duties and accountability: a weekly gate duty (Mondays and Wednesdays, with a
 * post code and a supervisor's sign-off) and a weekly library duty, their dated duties of the four
 * weeks before this one (done, one missed, one disputed, one waiting for sign-off) and of the weeks
 * ahead; proof on the lesson records already seeded, two lesson excuses waiting and one refused phone.
 */
import { DAY_MS } from '@qen/contract';
import { randomBytes } from 'node:crypto';
import { DUTY_ASSIGNMENTS, STAFF_DUTIES } from '../shared/dutyRules.js';
import { rotaDays } from '../features/attendance/dutyRota.js';
import { STAFF_DEVICES } from '../features/attendance/staffDevices.js';
import { midnightOf } from '../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../shared/teacherSchedule.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

const keyOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);
/** A Lagos clock time of a day as an instant (Lagos is an hour ahead of UTC all year). */
const lagosAt = (dateKey: string, clock: string) => new Date(Date.parse(`${dateKey}T${clock}:00+01:00`)).toISOString();

export interface DemoDutyPlace {
  schoolId: string;
  adminId: string;
  /** Does the gate duty; their lesson records get proof and the two excuses. */
  gateTeacherId: string;
  gateSupervisorId: string;
  libraryStaffId: string;
  /** Tried a new phone. */
  newPhoneTeacherId: string;
  today: Date;
}

interface Weekly {
  staffId: string;
  staffType: string;
  title: string;
  description: string;
  dutyType: string;
  location: string;
  weekdays: string[];
  startTime: string;
  endTime: string;
  supervisorId: string | null;
  proof: { location: boolean; postCode: boolean; photo: boolean; supervisorSignOff: boolean };
  permissions: string[];
}

export function seedDemoDuties(storage: Storage, place: DemoDutyPlace): void {
  const { schoolId, today } = place;
  const todayKey = keyOf(today.getTime());
  const todayMs = Date.parse(`${todayKey}T00:00:00Z`);
  const monday = todayMs - ((new Date(todayMs).getUTCDay() + 6) % 7) * DAY_MS;
  const startDate = keyOf(monday - 28 * DAY_MS);
  const endDate = keyOf(monday + 32 * DAY_MS);

  const weekly = (duty: Weekly) => {
    const id = newId();
    storage.saveDocument(DUTY_ASSIGNMENTS, id, schoolId, {
      ...duty,
      startDate,
      endDate,
      isActive: true,
      postToken: duty.proof.postCode ? randomBytes(18).toString('base64url') : null,
      assignedById: place.adminId,
    });
    return rotaDays(startDate, endDate, duty.weekdays).map((dateKey) => ({
      id: newId(),
      dateKey,
      assignmentId: id,
      duty,
    }));
  };
  const gate = weekly({
    staffId: place.gateTeacherId,
    staffType: 'TEACHER',
    title: 'Gate duty',
    description: 'Greet arrivals, check late-comers in and keep the gate clear.',
    dutyType: 'SECURITY',
    location: 'Main Gate',
    weekdays: ['MONDAY', 'WEDNESDAY'],
    startTime: '07:00',
    endTime: '08:00',
    supervisorId: place.gateSupervisorId,
    proof: { location: true, postCode: true, photo: false, supervisorSignOff: true },
    permissions: ['MANAGE_SECURITY'],
  });
  const library = weekly({
    staffId: place.libraryStaffId,
    staffType: 'NON_TEACHING_STAFF',
    title: 'Library duty',
    description: 'Keep the library open over the long break and reshelve returns.',
    dutyType: 'SUPERVISION',
    location: 'Library',
    weekdays: ['TUESDAY', 'THURSDAY'],
    startTime: '12:00',
    endTime: '13:00',
    supervisorId: null,
    proof: { location: true, postCode: false, photo: false, supervisorSignOff: false },
    permissions: [],
  });

  const gatePast = gate.filter((d) => d.dateKey < todayKey);
  const libraryPast = library.filter((d) => d.dateKey < todayKey);
  const missed = libraryPast.at(-3)?.id;
  const disputed = gatePast.at(-4)?.id;
  const waiting = gatePast.at(-1)?.id;
  for (const { id, dateKey, assignmentId, duty } of [...gate, ...library]) {
    const past = dateKey < todayKey;
    const done = past && id !== missed;
    const late = done && id === gatePast.at(-2)?.id;
    const started = lagosAt(dateKey, late ? '07:18' : duty.startTime === '07:00' ? '06:56' : '11:58');
    const review =
      !done || !duty.proof.supervisorSignOff || id === waiting
        ? null
        : id === disputed
          ? { verdict: 'DISPUTED', at: lagosAt(dateKey, '15:00'), note: 'The gate was unattended at 07:40.' }
          : { verdict: 'VERIFIED', at: lagosAt(dateKey, '15:00'), note: null };
    storage.saveDocument(STAFF_DUTIES, id, schoolId, {
      staffId: duty.staffId,
      staffType: duty.staffType,
      title: duty.title,
      description: duty.description,
      dutyType: duty.dutyType,
      location: duty.location,
      startTime: duty.startTime,
      endTime: duty.endTime,
      supervisorId: duty.supervisorId,
      proof: duty.proof,
      schoolId,
      school: { id: schoolId },
      date: midnightOf(dateKey),
      status: !past ? 'SCHEDULED' : done ? 'COMPLETED' : 'MISSED',
      late,
      report: done
        ? duty.title === 'Gate duty'
          ? 'Gate kept; late-comers logged.'
          : 'Library open; returns shelved.'
        : null,
      submittedAt: done ? lagosAt(dateKey, duty.endTime) : null,
      assignmentId,
      startEvidence: done
        ? { at: started, methods: duty.proof.postCode ? ['POST_QR'] : ['GEOFENCE_DEVICE'], distanceM: 12 }
        : null,
      endEvidence: done ? { at: lagosAt(dateKey, duty.endTime), methods: ['GEOFENCE_DEVICE'], distanceM: 15 } : null,
      evidencePhotos: [],
      review,
      reviewVerdict: review?.verdict ?? null,
      assignedById: place.adminId,
    });
  }

  seedLessonProof(storage, schoolId, place.gateTeacherId, today);
  const hour = 3_600_000;
  storage.saveDocument(STAFF_DEVICES, place.newPhoneTeacherId, schoolId, {
    deviceId: 'demo-phone-1',
    registeredAt: new Date(today.getTime() - 60 * DAY_MS).toISOString(),
    pendingDevice: 'demo-phone-2',
    pendingAt: new Date(today.getTime() - 2 * hour).toISOString(),
  });
}

const METHODS = [['GEOFENCE_DEVICE'], ['GEOFENCE_DEVICE'], ['QR'], ['GEOFENCE_DEVICE', 'QR'], ['SELF']];
const EXCUSES = [
  'Taken to hospital with a fever; a colleague covered the class.',
  'At the district exam board meeting.',
];

/** Proof on the teacher's lesson records, a rep's answer on the disputed one and two excuses waiting. */
function seedLessonProof(storage: Storage, schoolId: string, teacherId: string, today: Date) {
  const lessons = storage
    .listLive({
      collection: PERIOD_ATTENDANCE,
      schoolId,
      where: [{ paths: ['$.teacherId'], value: teacherId }],
      offset: 0,
      limit: 10_000,
    })
    .items.sort(
      (a, b) => String(a.data.date).localeCompare(String(b.data.date)) || Number(a.data.period) - Number(b.data.period),
    );
  const excused = new Set(lessons.slice(-2).map((l) => l.id));
  lessons.forEach((lesson, i) => {
    const d = { ...lesson.data };
    if (excused.has(lesson.id)) {
      Object.assign(d, {
        status: 'MISSED',
        late: false,
        checkInAt: null,
        excuse: {
          reason: EXCUSES[excused.size === 2 && lesson.id === lessons.at(-1)!.id ? 1 : 0],
          status: 'PENDING',
          requestedAt: today.toISOString(),
        },
        excuseStatus: 'PENDING',
      });
    } else if (d.status === 'PRESENT' || d.status === 'DISPUTED') {
      const methods = METHODS[i % METHODS.length];
      d.evidence = {
        methods,
        distanceM: methods.includes('SELF') ? null : 20 + (i % 7) * 9,
        accuracyM: 12,
        mocked: false,
      };
      if (d.status === 'DISPUTED') {
        d.repConfirmation = { answer: 'NO', at: d.checkInAt };
        d.repAnswer = 'NO';
      } else if (i % 3 === 0) {
        const answer = d.late ? 'LATE' : 'YES';
        d.repConfirmation = { answer, at: d.checkInAt };
        d.repAnswer = answer;
      }
    }
    storage.saveDocument(PERIOD_ATTENDANCE, lesson.id, schoolId, d);
  });
}

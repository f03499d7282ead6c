import { storedDayKey } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { carriesPassword, readSystem, sessionYearProblem, type SchoolSystem } from './sessionRules.js';
import { generateTerms, ownSchool, put } from './sessionRecords.js';

export const sessionSetupTypeDefs = `
input SessionSetupSessionInput { year: Int, currentTerm: Int, school: ID }
input SessionSetupTermInput { start: String, end: String, name: String }
"Authorised by the bearer token alone: a \`school\` copy that carries a password is refused."
input SessionSetup { id: ID, session: SessionSetupSessionInput!, system: JSON!, term: SessionSetupTermInput!, school: JSON }
type SessionSetupFlags {
  basicSetupCompleted: Boolean
  systemConfigurationSet: Boolean
  feesStructureSet: Boolean
  profileCompleted: Boolean
  reportPreferencesSet: Boolean
  sessionSetupCompleted: Boolean
  attendanceSettingsSet: Boolean
}
type SessionSetupSection { id: ID, section: String }
type SessionSetupClass { id: ID, name: String, class: Int, sections: [SessionSetupSection] }
type SessionSetupCategory { name: String, classes: [String] }
type SessionSetupSystem {
  system: String
  terms: [String]
  cass: [String]
  cassPercentages: [Float]
  categories: [SessionSetupCategory]
  classes: [String]
}
type SessionSetupTerm { id: ID, name: String, start: String, end: String }
type SessionSetupSession { id: ID, year: Int, currentTerm: Int, terms: [SessionSetupTerm] }
type SessionSetupSubject { id: ID, name: String }
type SessionSetupResult {
  id: ID
  accountSetup: SessionSetupFlags
  classes: [SessionSetupClass]
  educationSystem: SessionSetupSystem
  session: SessionSetupSession
  subjects: [SessionSetupSubject]
}
extend type Mutation {
  sessionSetup(input: SessionSetup!): SessionSetupResult
}
`;

/** The subjects a school set up by the wizard starts with; it adds its own later. */
export const STARTER_SUBJECTS: ReadonlyArray<[string, 'CORE' | 'ELECTIVE', string]> = [
  ['Mathematics', 'CORE', 'GENERAL'],
  ['English Language', 'CORE', 'GENERAL'],
  ['Basic Science', 'CORE', 'SCIENCE'],
  ['Social Studies', 'CORE', 'ARTS'],
  ['Civic Education', 'CORE', 'ARTS'],
  ['Computer Studies', 'ELECTIVE', 'SCIENCE'],
  ['Creative Arts', 'ELECTIVE', 'ARTS'],
  ['Physical and Health Education', 'ELECTIVE', 'GENERAL'],
];

export const SESSION_SETUP_EVENT = 'session setup progress';
export const SESSION_SETUP_DONE =
  "This school's session is already set up: change it in Session Management, as setting it up again would duplicate it.";
export const SESSION_SETUP_PASSWORD = 'Send no password with this step: your sign-in authorises it.';

interface SetupInput {
  id?: string | null;
  session: { year?: number | null; currentTerm?: number | null };
  system: unknown;
  term: { start?: string | null; end?: string | null; name?: string | null };
  school?: unknown;
}

interface CheckedSetup {
  system: SchoolSystem;
  year: number;
  currentTerm: number;
  start: string;
  end: string;
}

/** The input's values once each is sound; a BAD_USER_INPUT error naming the first that is not. */
function checkedSetup(input: SetupInput): CheckedSetup {
  const system = readSystem(input.system);
  if (typeof system === 'string') throw badInput(system);
  const yearProblem = sessionYearProblem(input.session.year);
  if (yearProblem) throw badInput(yearProblem);
  const currentTerm = input.session.currentTerm;
  if (!Number.isInteger(currentTerm) || currentTerm! < 0 || currentTerm! >= system.terms.length) {
    throw badInput("The current term must be one of the education system's terms.");
  }
  const start = storedDayKey(input.term.start);
  const end = storedDayKey(input.term.end);
  if (!start || !end) throw badInput('Please set the beginning and ending of the current term');
  if (end < start) throw badInput('Term end date must be after start date.');
  return {
    system,
    year: input.session.year!,
    currentTerm: currentTerm!,
    start: input.term.start!,
    end: input.term.end!,
  };
}

/** One class a level, named as the level, with its section "A". */
function createClasses(storage: Storage, schoolId: string, { system, year }: CheckedSetup) {
  return system.classes.map((name, index) => {
    const classId = newId();
    const section = put(storage, 'class_sections', schoolId, {
      classId,
      section: 'A',
      department: null,
      classTeacherId: null,
    });
    const category = system.categories.find((entry) => entry.classes.includes(name))?.name ?? null;
    put(
      storage,
      'classes',
      schoolId,
      { name, category, classNum: index, year, status: 'ACTIVE', sectionIds: [section.id] },
      classId,
    );
    return { id: classId, name, class: index, sections: [{ id: section.id, section: 'A' }] };
  });
}

/**
 * The wizard's session step in one call: the education system on the school, its classes, a
 * starter list of subjects and the first session with its terms, the current one dated. Progress
 * goes to the school's room as each part is made. Refused once the step is done, as a second run
 * would duplicate the classes and subjects.
 */
export function sessionSetup(_: unknown, { input }: { input: SetupInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  if (input.id != null && input.id !== schoolId) throw forbidden('You may set up only your own school.');
  if (carriesPassword(input.school)) throw badInput(SESSION_SETUP_PASSWORD);
  const { storage, bus, emitToSchool } = ctx.services;
  const school = ownSchool(storage, schoolId);
  const flags = (school.data.accountSetup ?? {}) as Record<string, unknown>;
  if (flags.sessionSetupCompleted === true) throw badInput(SESSION_SETUP_DONE);
  const setup = checkedSetup(input);
  const progress = (stage: string, value: number, error?: string) =>
    emitToSchool(schoolId, SESSION_SETUP_EVENT, error ? { stage, progress: value, error } : { stage, progress: value });

  try {
    const answer = storage.transaction(() => {
      progress('Saving your education system', 10);
      progress('Creating your classes', 30);
      const classes = createClasses(storage, schoolId, setup);
      progress('Creating your subjects', 55);
      const subjects = STARTER_SUBJECTS.map(([name, type, category]) => {
        const subject = put(storage, 'subjects', schoolId, { name, type, category });
        return { id: subject.id, name };
      });
      progress('Creating your session and its terms', 75);
      for (const other of storage.listLive({ collection: 'sessions', schoolId, where: [], offset: 0, limit: 10_000 })
        .items) {
        if (other.data.isActive === true)
          storage.saveDocument('sessions', other.id, schoolId, { ...other.data, isActive: false });
      }
      const sessionId = newId();
      const termIds = generateTerms(storage, schoolId, sessionId, setup.system, {
        index: setup.currentTerm,
        start: setup.start,
        end: setup.end,
      });
      put(
        storage,
        'sessions',
        schoolId,
        {
          year: setup.year,
          description: `${setup.year}/${setup.year + 1} Academic Session`,
          isActive: true,
          currentTerm: setup.currentTerm,
          noOfTerms: termIds.length,
          termIds,
        },
        sessionId,
      );
      const accountSetup = { ...flags, sessionSetupCompleted: true };
      storage.saveDocument('schools', schoolId, schoolId, {
        ...school.data,
        educationSystem: setup.system,
        session: sessionId,
        accountSetup,
      });
      return {
        id: schoolId,
        accountSetup,
        classes,
        subjects,
        educationSystem: setup.system,
        session: {
          id: sessionId,
          year: setup.year,
          currentTerm: setup.currentTerm,
          terms: setup.system.terms.map((name, index) => ({
            id: termIds[index],
            name,
            start: index === setup.currentTerm ? setup.start : null,
            end: index === setup.currentTerm ? setup.end : null,
          })),
        },
      };
    });
    bus.publish({
      schoolId,
      collections: ['schools', 'classes', 'class_sections', 'subjects', 'sessions', 'terms', 'cass'],
    });
    progress('Done', 100);
    return answer;
  } catch (error) {
    progress('Could not save', 100, (error as Error).message);
    throw error;
  }
}

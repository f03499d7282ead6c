import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { toItem } from '../../sync/records.js';
import { teacherAttendanceChanges } from '../attendance/teacherPolicy.js';

const typeDefs = `
input SetupAddressInput { street: String, city: String, state: String, country: String, zip: String }
input SetupBrandingInput { banner: String, logo: String, themeColor: String, stamp: String, signature: String }
"The school's basic details. The step is authorised by the bearer token: no password is taken."
input BasicSetup {
  id: ID
  email: String
  name: String
  phone: String
  address: SetupAddressInput
  branding: SetupBrandingInput
}
input SystemConfigurationSetup { id: ID, systemConfiguration: JSON! }
input FeesStructureSetup { id: ID, feesStructure: JSON! }
input ProfileSetup { id: ID, profile: JSON! }
input AttendanceSettingsUpdate { id: ID, markAttendanceSettings: JSON, staffAttendanceSettings: JSON, location: JSON }
input InfoUpdate { id: ID, name: String, phone: String }
"An optional step the school leaves for later; its flag is set so the wizard moves on."
input SkipSetupStep { id: ID, step: String! }
extend type Mutation {
  basicSetup(input: BasicSetup!): School
  systemConfigurationSetup(input: SystemConfigurationSetup!): School
  feesStructureSetup(input: FeesStructureSetup!): School
  profileSetup(input: ProfileSetup!): School
  attendanceSettingsUpdate(input: AttendanceSettingsUpdate!): School
  infoUpdate(input: InfoUpdate!): School
  skipSetupStep(input: SkipSetupStep!): School
}
`;

type Input = Record<string, unknown> & { id?: string | null };

/** One set-up step: the socket event it reports on, the flag it sets and how it changes the record. */
export interface SetupStep {
  event: string | null;
  flag: string | null;
  stage: string;
  apply: (school: Record<string, unknown>, input: Input) => Record<string, unknown>;
}

/** The input's field `name` when it is an object (not a list); else a BAD_USER_INPUT error. */
export const objectField = (input: Input, name: string): Record<string, unknown> => {
  const value = input[name];
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw badInput(`${name} must be an object.`);
  return value as Record<string, unknown>;
};

const STEPS: Record<string, SetupStep> = {
  basicSetup: {
    event: 'basic setup progress',
    flag: 'basicSetupCompleted',
    stage: 'Saving your school details',
    apply: (school, input) => ({
      ...school,
      // The account e-mail is the sign-in name and is not changed here.
      ...(input.name ? { name: input.name } : {}),
      ...(input.phone != null ? { phone: input.phone } : {}),
      ...(input.address ? { address: { ...(school.address as object), ...(input.address as object) } } : {}),
      ...(input.branding ? { branding: { ...(school.branding as object), ...(input.branding as object) } } : {}),
    }),
  },
  systemConfigurationSetup: {
    event: 'customization setup progress',
    flag: 'systemConfigurationSet',
    stage: 'Saving your system preferences',
    apply: (school, input) => ({ ...school, systemConfiguration: objectField(input, 'systemConfiguration') }),
  },
  feesStructureSetup: {
    event: 'fees setup progress',
    flag: 'feesStructureSet',
    stage: 'Saving your fees structure',
    apply: (school, input) => ({ ...school, feesStructure: objectField(input, 'feesStructure') }),
  },
  profileSetup: {
    event: 'profile setup progress',
    flag: 'profileCompleted',
    stage: 'Saving your school profile',
    apply: (school, input) => ({ ...school, profile: objectField(input, 'profile') }),
  },
  attendanceSettingsUpdate: {
    event: 'attendance settings setup progress',
    flag: 'attendanceSettingsSet',
    stage: 'Saving your attendance settings',
    apply: (school, input) => ({
      ...school,
      ...(input.markAttendanceSettings ? { markAttendanceSettings: objectField(input, 'markAttendanceSettings') } : {}),
      ...(input.staffAttendanceSettings
        ? { staffAttendanceSettings: objectField(input, 'staffAttendanceSettings') }
        : {}),
      ...(input.location ? { location: objectField(input, 'location') } : {}),
      ...teacherAttendanceChanges(input),
    }),
  },
  infoUpdate: {
    event: null,
    flag: null,
    stage: 'Saving',
    apply: (school, input) => {
      if (input.name != null && (typeof input.name !== 'string' || input.name.trim().length === 0)) {
        throw badInput('School must have a name');
      }
      return {
        ...school,
        ...(input.name ? { name: input.name.trim() } : {}),
        ...(input.phone != null ? { phone: input.phone } : {}),
      };
    },
  },
};

/**
 * Runs a set-up step for the caller's own school: the bearer token says which school, and an
 * `id` naming another school is FORBIDDEN. Progress goes to the caller's sockets. Other areas run
 * their own steps through it (the report preferences, in grades).
 */
export function runSetupStep(ctx: Context, input: Input, step: SetupStep) {
  const identity = requireIdentity(ctx, ['admin']);
  if (input.id != null && input.id !== identity.schoolId) throw forbidden('You may set up only your own school.');
  const { storage, emitToUser, bus } = ctx.services;
  const school = storage.getRecord('schools', identity.schoolId);
  if (!school || school.deleted) throw notFound('No school account with that id.');
  const progress = (stage: string, value: number, error?: string) => {
    if (step.event)
      emitToUser(identity.userId, step.event, error ? { stage, progress: value, error } : { stage, progress: value });
  };
  progress(step.stage, 30);
  try {
    const data = step.apply({ ...school.data }, input);
    if (step.flag) data.accountSetup = { ...(school.data.accountSetup as object), [step.flag]: true };
    const saved = storage.saveDocument('schools', school.id, school.id, data);
    progress('Done', 100);
    bus.publish({ schoolId: school.id, collections: ['schools'] });
    return toItem(saved);
  } catch (err) {
    progress('Could not save', 100, (err as Error).message);
    throw err;
  }
}

/** The steps a school may skip, by their flag, with the event their own save reports on. */
const SKIPPABLE: Record<string, string> = {
  sessionSetupCompleted: 'session setup progress',
  attendanceSettingsSet: 'attendance settings setup progress',
};

function skipStep(ctx: Context, input: Input & { step?: unknown }) {
  const event = typeof input.step === 'string' && Object.hasOwn(SKIPPABLE, input.step) ? SKIPPABLE[input.step] : null;
  if (!event) throw badInput(`Only these steps can be skipped: ${Object.keys(SKIPPABLE).join(', ')}.`);
  const flag = input.step as string;
  return runSetupStep(ctx, { id: input.id }, { event, flag, stage: 'Skipping this step', apply: (school) => school });
}

/** The set-up wizard's steps and the school name/phone update. */
export function setupModule(): FeatureModule {
  const mutations: Record<string, unknown> = {};
  for (const name of Object.keys(STEPS)) {
    mutations[name] = (_: unknown, a: { input: Input }, ctx: Context) => runSetupStep(ctx, a.input, STEPS[name]);
  }
  mutations.skipSetupStep = (_: unknown, a: { input: Input }, ctx: Context) => skipStep(ctx, a.input);
  return { typeDefs, resolvers: { Mutation: mutations } };
}

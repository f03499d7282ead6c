import type { Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput } from '../../graphql/errors.js';
import { teacherAttendanceChanges } from '../attendance/index.js';
import { objectField, runSetupStep, type Input, type SetupStep } from './setupSteps.js';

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

import { gql, type TypedDocumentNode } from '@apollo/client';
import type { EducationSystem } from '../utils/educationSystem';
import type { SetupSessionEntry, SetupTermEntry } from '../utils/sessionSetup';

export interface SessionSetupAnswer {
  accountSetup: Record<string, boolean | null>;
  classes: Array<Record<string, unknown>> | null;
  educationSystem: EducationSystem;
  session: Record<string, unknown>;
  subjects: Array<Record<string, unknown>> | null;
}

export interface SessionSetupInput {
  id: string;
  session: SetupSessionEntry;
  system: EducationSystem;
  term: SetupTermEntry;
  school: Record<string, unknown>;
}

export const SESSION_SETUP: TypedDocumentNode<
  { sessionSetup: SessionSetupAnswer | null },
  { input: SessionSetupInput }
> = gql(`mutation sessionSetup($input: SessionSetup!) {
  sessionSetup(input: $input) {
    accountSetup { sessionSetupCompleted basicSetupCompleted systemConfigurationSet feesStructureSet profileCompleted reportPreferencesSet attendanceSettingsSet }
    classes { id sections { id section } class name }
    educationSystem { system terms cass cassPercentages categories { name classes } classes }
    session { id currentTerm terms { end name start } year }
    subjects { id name }
  }
}`);

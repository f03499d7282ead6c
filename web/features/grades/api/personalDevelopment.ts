import { gql, type TypedDocumentNode } from '@apollo/client';
import type { DevelopmentReport } from '../utils/personalDevelopment';
import type { TerminalReportQueryInput } from './terminalReports';

const DEVELOPMENT_FIELDS = `
  affectiveAreas {
    attentiveness
    attitude
    cooperation
    honesty
    leadershipSkills
    neatness
    politeness
    punctuality
    respect
    verbalFluency
  }
  attendance {
    attendance
    daysPresent
    daysAbsent
    totalDays
  }
  cognitiveSkills {
    problemSolving
    criticalThinking
    creativity
  }
  extracurricularActivities {
    sportsParticipation
    clubInvolvement
    artProjects
  }
  id
  psychomotorSkills {
    craftSkills
    dance
    drama
    drawing
    handwriting
    musicalSkills
    physicalFitness
  }
  remarks {
    academicSummary
    behavioralNote
  }
  student {
    firstName
    lastName
    id
    sex
  }
`;

export const CLASS_TERMINAL_REPORTS: TypedDocumentNode<
  { terminalReports: { items: DevelopmentReport[]; total: number; page: number; limit: number } },
  { input: TerminalReportQueryInput }
> = gql(`
  query classTerminalReports($input: TerminalReportQueryInput!) {
    terminalReports(input: $input) {
      items {
        ${DEVELOPMENT_FIELDS}
      }
      total
      page
      limit
    }
  }
`);

export const MODIFY_TERMINAL_REPORTS: TypedDocumentNode<
  { modifyTerminalReports: DevelopmentReport[] },
  { input: { reports: Record<string, unknown>[] } }
> = gql(`
  mutation modifyTerminalReports($input: ModifyTerminalReports!) {
    modifyTerminalReports(input: $input) {
      ${DEVELOPMENT_FIELDS}
    }
  }
`);

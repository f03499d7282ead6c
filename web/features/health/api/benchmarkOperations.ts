/** Cross-school benchmarking's server operations. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { BenchmarkOptIn, CrossSchoolBenchmark } from '../types';

const METRICS = gql`
  fragment BenchmarkMetricsFields on BenchmarkMetrics {
    attendanceRate
    academicAverage
    disciplinaryRatePer100Students
    riskHighPercentage
    staffOnTimeRate
  }
`;

export const GET_CROSS_SCHOOL_BENCHMARK: TypedDocumentNode<
  { crossSchoolBenchmark: CrossSchoolBenchmark | null },
  { year: number; month: number }
> = gql`
  query GetCrossSchoolBenchmark($year: Int!, $month: Int!) {
    crossSchoolBenchmark(year: $year, month: $month) {
      id
      year
      month
      country
      educationSystem
      cohortSize
      suppressed
      ownSchool {
        ...BenchmarkMetricsFields
      }
      peerAverage {
        ...BenchmarkMetricsFields
      }
      generatedAt
    }
  }
  ${METRICS}
`;

export const UPDATE_CROSS_SCHOOL_BENCHMARKING_OPT_IN: TypedDocumentNode<
  { updateCrossSchoolBenchmarkingOptIn: BenchmarkOptIn },
  { optedIn: boolean }
> = gql`
  mutation UpdateCrossSchoolBenchmarkingOptIn($optedIn: Boolean!) {
    updateCrossSchoolBenchmarkingOptIn(optedIn: $optedIn) {
      optedIn
      optedInAt
    }
  }
`;

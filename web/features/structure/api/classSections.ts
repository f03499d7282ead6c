import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SectionAnswer {
  id: string;
  section?: string | null;
  class?: { id: string } | null;
  classTeacher?: { id: string; firstName?: string | null; lastName?: string | null } | null;
}

export const CREATE_CLASS_SECTION: TypedDocumentNode<
  { createClassSection: SectionAnswer | null },
  { input: { class: string; section: string } }
> = gql`
  mutation createClassSection($input: CreateClassSectionInput!) {
    createClassSection(input: $input) {
      id
      section
      class {
        id
      }
    }
  }
`;

export const UPDATE_CLASS_SECTION: TypedDocumentNode<
  { updateClassSection: SectionAnswer | null },
  { input: { id: string; section: string } }
> = gql`
  mutation updateClassSection($input: UpdateClassSectionInput!) {
    updateClassSection(input: $input) {
      id
      section
    }
  }
`;

export const DELETE_CLASS_SECTION: TypedDocumentNode<
  { deleteClassSection: { success: boolean; message?: string | null; id?: string | null } | null },
  { id: string }
> = gql`
  mutation deleteClassSection($id: ID!) {
    deleteClassSection(id: $id) {
      success
      message
      id
    }
  }
`;

export const SET_CLASS_TEACHER: TypedDocumentNode<
  { setClassTeacher: SectionAnswer | null },
  { classSection: string; teacher: string | null }
> = gql`
  mutation SetClassTeacher($classSection: ID!, $teacher: ID) {
    setClassTeacher(classSection: $classSection, teacher: $teacher) {
      id
      classTeacher {
        id
        firstName
        lastName
      }
    }
  }
`;

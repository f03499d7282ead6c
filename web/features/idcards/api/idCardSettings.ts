import { gql, type TypedDocumentNode } from '@apollo/client';
import type { IdCardSettings, IdCardSettingsInput } from '../utils/cardSettings';

const FIELDS = gql`
  fragment IdCardSettingsFields on IdCardSettings {
    preset
    widthMm
    heightMm
    orientation
    bleedMm
    showGuardian
    showMedical
    showSignature
    showReturnNotice
    validUntil
    returnNote
  }
`;

/** The school's default card design. */
export const ID_CARD_SETTINGS: TypedDocumentNode<
  { idCardSettings: IdCardSettings | null },
  Record<string, never>
> = gql`
  query IdCardSettings {
    idCardSettings {
      ...IdCardSettingsFields
    }
  }
  ${FIELDS}
`;

/** Saves the school's default card design; `input` is `toCardSettingsInput` of the edited copy. */
export const UPDATE_ID_CARD_SETTINGS: TypedDocumentNode<
  { updateIdCardSettings: IdCardSettings | null },
  { input: IdCardSettingsInput }
> = gql`
  mutation UpdateIdCardSettings($input: IdCardSettingsInput!) {
    updateIdCardSettings(input: $input) {
      ...IdCardSettingsFields
    }
  }
  ${FIELDS}
`;
